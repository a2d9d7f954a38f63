#pragma once

// The port-release listener. Another program of the same user that wants the serial port (a
// second Movik, the drive configuration tool) asks this one to let go of the drive link, or to
// toggle the full-screen layout. Each program listens on a local socket of its own in a folder
// that only its user can enter; a peer of another user is refused (its user id is checked on
// the connection), so another user's program cannot make this one drop its port.
//
// A request is the code as text and a newline ("0\n"); the answer "1\n" comes after the code's
// handler has run, so the asker may open the port as soon as its call returns. A second Movik
// names the port it wants after the code ("0 /dev/ttyUSB0\n"): only the program that holds that
// port lets it go. The drive configuration tool's request names none: the port is released,
// whichever it is.

#include <QObject>
#include <QString>

class QLocalServer;

class CDlgNotify : public QObject {
    Q_OBJECT
public:
    static constexpr int WM_NOTIFY = 123456;
    static constexpr int CODE_RELEASE_PORT = 0;
    static constexpr int CODE_TOGGLE_FULL_SCREEN = 4;

    // folder: where the listeners of this user live; empty: stFnDefaultFolder().
    explicit CDlgNotify(QObject* parent = nullptr, const QString& folder = QString());
    ~CDlgNotify() override;

    // Starts listening; false with the reason when the folder or the socket cannot be made.
    bool fnListen(QString* pError = nullptr);
    bool fnIsListening() const;
    QString fnGetSocketPath() const { return m_strSocket; }

    // Asks every other listener of this user to release the port (its device path) when it holds
    // it, and waits until each one has handled the request (at most timeoutMs for each). Returns
    // how many answered.
    int fnAskOthersToReleasePort(const QString& port, int timeoutMs = 3000);
    // Sends a code to every other listener; returns how many answered.
    int fnSendToOthers(int code, int timeoutMs = 3000);

    // Whether a release request for askedPort (empty: any port) is one for heldPort, the port the
    // program holds: the same device, also when named through a link to it.
    static bool stFnIsAskedFor(const QString& askedPort, const QString& heldPort);

    // The user's folder of listeners: below the user's runtime folder, else below the temporary
    // folder with the user id in its name; made with access for the user only.
    static QString stFnDefaultFolder();

signals:
    // Code 0: release the drive port when it is the one asked for (port empty: any port); the
    // frame goes offline when it is online on it (stFnIsAskedFor).
    void releasePortRequested(const QString& port);
    // Code 4: toggle the full-screen layout.
    void toggleFullScreenRequested();

private:
    void _fnOnNewConnection();
    void _fnHandle(int code, const QString& port);
    int _fnSendToOthers(const QByteArray& request, int timeoutMs);

    QString m_strFolder;
    QString m_strSocket;
    QLocalServer* m_pServer = nullptr;
};
