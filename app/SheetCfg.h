#pragma once

#include "app/core/CfgSessionModel.h"

#include <QDialog>

#include <array>

class CRelayOperImple;
class CSliderBoth;
class QLabel;
class QLineEdit;
class QTabWidget;

// The memory partition page: nine area sizes in three groups, each group with a range slider,
// and the DV and DH automatic address starts. Its rules are CCfgSessionModel's.
class CPageCfgSession : public QWidget {
    Q_OBJECT
public:
    static constexpr int IDC_RESTORE = 1038;
    static constexpr std::array<int, CCfgSessionModel::F_COUNT> kEditIds = {
        1265, 1266, 1267, 1268, 1269, 1270, 1271, 1273, 1274, 1343, 1345};
    static constexpr std::array<int, CCfgSessionModel::G_COUNT> kSliderIds = {323, 324, 325};

    CPageCfgSession(CRelayOperImple* pRelay, QWidget* pParent = nullptr);

    CCfgSessionModel& fnModel() { return m_model; }
    QLineEdit* fnEdit(CCfgSessionModel::E_FIELD f) const { return m_edits[f]; }
    CSliderBoth* fnSlider(CCfgSessionModel::E_GROUP g) const { return m_sliders[g]; }
    // The page's apply step; false (nothing stored) while the drive program runs.
    bool fnApply();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void fnShowValues();
    void fnSetSliders();
    void fnOnEditFinished(CCfgSessionModel::E_FIELD f);
    void fnOnSliderCommand(CCfgSessionModel::E_GROUP g);

    CRelayOperImple* m_pRelay;
    CCfgSessionModel m_model;
    std::array<QLineEdit*, CCfgSessionModel::F_COUNT> m_edits{};
    std::array<CSliderBoth*, CCfgSessionModel::G_COUNT> m_sliders{};
    std::array<QWidget*, CCfgSessionModel::G_COUNT> m_groupRows{};
    QLabel* m_pFirstWordsLabel = nullptr;
};

// A modal property sheet of one page without an Apply button. Enter and Escape are the page's:
// they never close the sheet.
class CPropertySheet : public QDialog {
    Q_OBJECT
public:
    CPropertySheet(const QString& title, QWidget* pParent);

protected:
    // The sheet's one page (it takes the page).
    void fnSetPage(QWidget* pPage);
    void keyPressEvent(QKeyEvent* e) override;

private:
    QTabWidget* m_pTabs;
};

class CSheetCfg_VRK_K : public CPropertySheet {
    Q_OBJECT
public:
    CSheetCfg_VRK_K(CRelayOperImple* pRelay, QWidget* pParent = nullptr);
    CPageCfgSession* fnPage() const { return m_pPage; }
    void accept() override;

private:
    CPageCfgSession* m_pPage;
};

// The options page: the editor's on/off options of COption. A click changes the option at once;
// OK writes the record to the profile.
class CPageOption : public QWidget {
    Q_OBJECT
public:
    static constexpr int IDC_SAVE_PROJECT = 1303;
    static constexpr int IDC_SAVE_LIBS = 1300;
    static constexpr int IDC_PREVIEW_MSM = 1502;
    static constexpr int IDC_ST_OPTIMIZE = 1576;
    static constexpr int IDC_AUTO_BACKUP = 1299;
    explicit CPageOption(QWidget* pParent = nullptr);
};

// The companion programs' page: the program files of the drive configuration tool and of the
// operator-panel editor, typed or chosen; OK stores them (an empty field: the default again).
class CPageCompanion : public QWidget {
    Q_OBJECT
public:
    explicit CPageCompanion(QWidget* pParent = nullptr);
    void fnApply();

private:
    QLineEdit* m_pDriveTool;
    QLineEdit* m_pPanelEditor;
};

class CSheetOption : public CPropertySheet {
    Q_OBJECT
public:
    explicit CSheetOption(QWidget* pParent = nullptr);
    void accept() override;

private:
    CPageCompanion* m_pCompanion;
};
