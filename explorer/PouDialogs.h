#pragma once

#include <QDialog>

#include <memory>

class CDeviceBase;
class CPOU_BASE;
class CPouCommentModel;
class QLabel;
class QLineEdit;
class QListWidget;

// The POU dialogs of the project tree over the rules of explorer/core (PouFiles.h,
// PouProperties.h): the export of programs into a POU list file, a POU's properties and the
// unlock prompt of protected POUs and files.

// Exports selected programs of a device into a POU list file. Stays open after an export; only
// Cancel closes it.
class CDlgExportPOU : public QDialog {
    Q_OBJECT
public:
    // The folder field starts with the POU library pane's current folder.
    CDlgExportPOU(CDeviceBase& device, const QString& folder, QWidget* parent = nullptr);
    void accept() override;
    // Whether a file was written while the dialog was open.
    bool fnExported() const { return m_bExported; }

private:
    CDeviceBase& m_device;
    QListWidget* m_pList;
    QLineEdit* m_pName;
    QLineEdit* m_pFolder;
    QLineEdit* m_pPassword;
    QLineEdit* m_pConfirm;
    QLineEdit* m_pComment;
    bool m_bExported = false;
};

// Name, description and password of a POU.
class CDlgPouComment : public QDialog {
    Q_OBJECT
public:
    CDlgPouComment(CPOU_BASE& pou, bool bNameLocked, QWidget* parent = nullptr);
    ~CDlgPouComment() override;
    void accept() override;

private:
    std::unique_ptr<CPouCommentModel> m_pModel;
    QLineEdit* m_pName;
    QLineEdit* m_pDescription;
    QLineEdit* m_pPassword;
    QLineEdit* m_pConfirm;
};

// Asks for the password of a protected POU, POU list file or library: OK only with the right
// text, Cancel otherwise.
class CDlgUnlockPWD : public QDialog {
    Q_OBJECT
public:
    // The stored password field and the target (a file path or an item name).
    CDlgUnlockPWD(const QString& storedPassword, const QString& target, QWidget* parent = nullptr);
    void accept() override;

private:
    QString m_strStored;
    QString m_strTarget;
    QLineEdit* m_pPassword;
};
