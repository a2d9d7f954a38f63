#pragma once

// The port-release listener. Another program of the same user that wants the serial port (a
// second Movik, the drive configuration tool) asks this one to let go of the drive link, or to
// toggle the full-screen layout. Each program listens on a local socket of its own in a folder
// that only its user can enter; a peer of another user is refused (its user id is checked on
// the connection), so another user's program cannot make this one drop its port.
//
// A request is the code as text and a newline ("0\n"); the answer "1\n" comes after the code's
// handler has run, so the asker may open the port as soon as its call returns.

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

    // Asks every other listener of this user to release its drive port and waits until each one
    // has done it (at most timeoutMs for each). Returns how many answered.
    int fnAskOthersToReleasePort(int timeoutMs = 3000);
    // Sends a code to every other listener; returns how many answered.
    int fnSendToOthers(int code, int timeoutMs = 3000);

    // The user's folder of listeners: below the user's runtime folder, else below the temporary
    // folder with the user id in its name; made with access for the user only.
    static QString stFnDefaultFolder();

signals:
    // Code 0: release the drive port (the frame goes offline when it is online).
    void releasePortRequested();
    // Code 4: toggle the full-screen layout.
    void toggleFullScreenRequested();

private:
    void _fnOnNewConnection();
    void _fnHandle(int code);

    QString m_strFolder;
    QString m_strSocket;
    QLocalServer* m_pServer = nullptr;
};
