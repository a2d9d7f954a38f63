/*
 * Builds two settings dialogs on a shared property-sheet base that swallows Enter and Escape. The
 * memory-partition page keeps its state in a CCfgSessionModel: edits and sliders write into the
 * model and are then redrawn from its texts and slider setups. Its fnApply commits the model to
 * the relay object when the sheet's OK is pressed. The option sheet's check boxes write straight
 * into the COption singleton, its companion page writes tool paths, and OK saves both.
 */
#include "app/SheetCfg.h"
#include "foundation/UiText.h"
#include "foundation/UiServices.h"

#include "ui/FrameCommands.h"
#include "app/OutputPane.h"
#include "app/SliderBoth.h"
#include "app/core/Option.h"
#include "foundation/CompanionPaths.h"
#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "model/RelayOper.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The texts of one slider group: the id and fallback of its total label, the id and fallback of
// its unit label, and the names of its three fields in field order.
struct stGroupText {
    int totalId;
    const char* total;
    int unitId;
    const char* unit;
    const char* names[3];
};

// Indexed by group; field k of group g is field g * 3 + k, so the name order must match the
// model's field order.
constexpr stGroupText kGroups[CCfgSessionModel::G_COUNT] = {
    {63662, "P=(22K- DV-DH-628)(Words)", 63660, "(Words)", {"DV:", "P:", "DH:"}},
    {63663, "MV+X+Y=1K(Words)", 63660, "(Words)", {"MV:", "X:", "Y:"}},
    {63664, "T+CU+CD=1K(Words)", 63661, "(x2 Words)", {"T:", "CU:", "CD:"}},
};

// The same margin is passed to each slider and used again in resizeEvent, so the slider's place
// and its own margin stay in step.
constexpr int kSliderMargin = 27;

} // namespace

CPageCfgSession::CPageCfgSession(CRelayOperImple* pRelay, QWidget* pParent)
    : QWidget(pParent), m_pRelay(pRelay) {
    setObjectName(QStringLiteral("397"));
    setWindowTitle(fnUiString(61194, "記憶體分區大小配置"));
    // Without a relay the model is not loaded from it, and fnApply later stores nothing.
    if (m_pRelay)
        m_model.fnOpen(*m_pRelay);
    auto* layout = new QVBoxLayout(this);
    for (int g = 0; g < CCfgSessionModel::G_COUNT; ++g) {
        layout->addWidget(new QLabel(fnUiString(kGroups[g].totalId, kGroups[g].total), this));
        auto* row = new QWidget(this);
        auto* grid = new QGridLayout(row);
        grid->setContentsMargins(0, 0, 0, 0);
        for (int k = 0; k < 3; ++k) {
            // This relies on each group's three fields being consecutive in E_FIELD; for example
            // group 1, k 2 gives field 5.
            const auto f = static_cast<CCfgSessionModel::E_FIELD>(g * 3 + k);
            auto* edit = new QLineEdit(row);
            edit->setObjectName(QString::number(kEditIds[f]));
            m_edits[f] = edit;
            auto* unit = new QLabel(fnUiString(kGroups[g].unitId, kGroups[g].unit), row);
            // The first unit label made is kept as a place to move focus to when a slider is
            // pressed.
            if (!m_pFirstWordsLabel)
                m_pFirstWordsLabel = unit;
            // The name label is the edit's buddy, which is also the name a screen reader says.
            auto* name = new QLabel(QString::fromUtf8(kGroups[g].names[k]), row);
            // The field names are shown as written and are not looked up in the string tables.
            name->setBuddy(edit);
            grid->addWidget(name, 0, k * 3);
            grid->addWidget(edit, 0, k * 3 + 1);
            grid->addWidget(unit, 0, k * 3 + 2);
        }
        layout->addWidget(row);
        m_groupRows[g] = row;
        // The slider lies 20 pixels below its group's labels, placed by hand on each resize.
        auto* holder = new QWidget(this);
        // The extra 20 pixels are the offset at which resizeEvent places the slider inside this
        // holder.
        holder->setFixedHeight(CSliderBothModel::kHeight + 20);
        m_sliders[g] = new CSliderBoth(holder, kSliderIds[g], kSliderMargin, 20, 200);
        layout->addWidget(holder);
    }
    layout->addWidget(new QLabel(fnUiString(62782, "MH:128(Words)"), this));
    auto* autoGrid = new QGridLayout;
    const QString autoTexts[] = {fnUiString(62783, "DV Auto Address start at:"),
                                 fnUiString(62784, "DH Auto Address start at:")};
    for (int k = 0; k < 2; ++k) {
        // The two auto-address fields follow F_DV_AUTO in order: k 0 is the DV start and k 1 is
        // the DH start.
        const auto f = static_cast<CCfgSessionModel::E_FIELD>(CCfgSessionModel::F_DV_AUTO + k);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(kEditIds[f]));
        m_edits[f] = edit;
        auto* name = new QLabel(autoTexts[k], this);
        name->setBuddy(edit);
        autoGrid->addWidget(name, k, 0);
        autoGrid->addWidget(edit, k, 1);
    }
    layout->addLayout(autoGrid);
    auto* restore = new QPushButton(fnUiString(61195, "還原成預設值"), this);
    restore->setObjectName(QString::number(IDC_RESTORE));
    // With auto-default off, Enter in an edit never presses this button.
    restore->setAutoDefault(false);
    layout->addWidget(restore, 0, Qt::AlignLeft);

    for (int f = 0; f < CCfgSessionModel::F_COUNT; ++f) {
        const auto field = static_cast<CCfgSessionModel::E_FIELD>(f);
        // Enter or loss of focus sends the edit's text to the model, and then every edit and every
        // slider is redrawn from the model, not only the edited one.
        connect(m_edits[f], &QLineEdit::editingFinished, this, [this, field] { fnOnEditFinished(field); });
    }
    for (int g = 0; g < CCfgSessionModel::G_COUNT; ++g) {
        const auto group = static_cast<CCfgSessionModel::E_GROUP>(g);
        connect(m_sliders[g], &CSliderBoth::command, this, [this, group] { fnOnSliderCommand(group); });
        // A press on a slider first ends the typing in an edit, so that its check runs.
        connect(m_sliders[g], &CSliderBoth::pressed, this, [this] {
            if (qobject_cast<QLineEdit*>(focusWidget()))
                m_pFirstWordsLabel->setFocus();
        });
    }
    connect(restore, &QPushButton::clicked, this, [this] {
        // Defaults replace every field, so both the edits and all sliders are refreshed.
        m_model.fnRestoreDefaults();
        fnShowValues();
        fnSetSliders();
    });
    // The sliders' range, minimums and initial values, before they are first painted.
    for (int g = 0; g < CCfgSessionModel::G_COUNT; ++g) {
        // Only this first setup gives the range and the step; fnSetSliders later changes the
        // minimums and positions but never the range.
        const auto s = m_model.fnSliderSetup(static_cast<CCfgSessionModel::E_GROUP>(g));
        CSliderBothModel& m = m_sliders[g]->fnModel();
        m.m_nMin = s.nMin;
        m.m_nMax = s.nMax;
        m.m_nStep = s.nStep;
        m.m_nMinLower = s.nMinLower;
        m.m_nMinTopDistance = s.nMinTopDistance;
        m.m_nMinGap = s.nMinGap;
        m.m_nInitLower = s.nLower;
        m.m_nInitUpper = s.nUpper;
    }
    fnShowValues();
}

// Each slider spans the page width less both margins, at least 40 pixels. A 500-pixel page gives
// 500 − 54 = 446; an 80-pixel page gives 26, which is raised to 40.
void CPageCfgSession::resizeEvent(QResizeEvent*) {
    for (CSliderBoth* s : m_sliders)
        s->setGeometry(kSliderMargin, 20, std::max(40, width() - 2 * kSliderMargin),
                       CSliderBothModel::kHeight);
}

void CPageCfgSession::fnShowValues() {
    for (int f = 0; f < CCfgSessionModel::F_COUNT; ++f)
        m_edits[f]->setText(m_model.fnText(static_cast<CCfgSessionModel::E_FIELD>(f)));
}

// The limits are refreshed before the thumbs are moved, so new positions are set against the
// model's current minimums and gaps.
void CPageCfgSession::fnSetSliders() {
    for (int g = 0; g < CCfgSessionModel::G_COUNT; ++g) {
        const auto s = m_model.fnSliderSetup(static_cast<CCfgSessionModel::E_GROUP>(g));
        CSliderBothModel& m = m_sliders[g]->fnModel();
        m.m_nMinLower = s.nMinLower;
        m.m_nMinTopDistance = s.nMinTopDistance;
        m.m_nMinGap = s.nMinGap;
        m.m_nInitLower = s.nLower;
        m.m_nInitUpper = s.nUpper;
        m_sliders[g]->fnSetValues(s.nLower, s.nUpper, true, true);
    }
}

void CPageCfgSession::fnOnEditFinished(CCfgSessionModel::E_FIELD f) {
    m_model.fnEditFinished(f, m_edits[f]->text());
    fnShowValues();
    fnSetSliders();
}

// A slider move changes only its own group: the model takes the new lower and upper values, and
// just that group's three edits are rewritten, while the other sliders are left alone.
void CPageCfgSession::fnOnSliderCommand(CCfgSessionModel::E_GROUP g) {
    const CSliderBothModel& m = m_sliders[g]->fnModel();
    m_model.fnSliderMoved(g, m.fnLower(), m.fnUpper());
    for (int k = 0; k < 3; ++k) {
        const auto f = static_cast<CCfgSessionModel::E_FIELD>(g * 3 + k);
        m_edits[f]->setText(m_model.fnText(f));
    }
}

// Refuses (returns false) only while a project is open and being monitored; otherwise it returns
// true, even with no project open.
bool CPageCfgSession::fnApply() {
    IOpenProject* pProject = fnGetOpenProject();
    if (pProject && CToolbarStatus::stFnGetInstance()->fnIsMonitoring())
        return false;
    // What the edits show is what is stored.
    for (int f = 0; f < CCfgSessionModel::F_COUNT; ++f) {
        const auto field = static_cast<CCfgSessionModel::E_FIELD>(f);
        // An edit still holding text the model has not yet checked goes through the same check as
        // a finished edit before storing.
        if (m_edits[f]->text() != m_model.fnText(field))
            m_model.fnEditFinished(field, m_edits[f]->text());
    }
    if (m_pRelay)
        m_model.fnStore(*m_pRelay);
    if (pProject) {
        // A stored partition marks the project as changed and as needing a new build.
        pProject->fnSetModified(true);
        pProject->fnSetNeedCompile(true);
    }
    return true;
}

CPropertySheet::CPropertySheet(const QString& title, QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(title);
    m_pTabs = new QTabWidget(this);
    // Auto-default is off on OK and Cancel, so they are pressed only by a click or by their own
    // keyboard focus.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    for (QAbstractButton* b : buttons->buttons())
        if (auto* pb = qobject_cast<QPushButton*>(b))
            pb->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(buttons);
}

void CPropertySheet::fnSetPage(QWidget* pPage) {
    // The tab takes the page's window title at the moment it is added, so each page sets its title
    // in its constructor.
    m_pTabs->addTab(pPage, pPage->windowTitle());
}

// Return, Enter and Escape are accepted and dropped, so QDialog never accepts or rejects on them;
// the sheet closes only through its buttons or the window's close.
void CPropertySheet::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

CSheetCfg_VRK_K::CSheetCfg_VRK_K(CRelayOperImple* pRelay, QWidget* pParent)
    : CPropertySheet(fnUiString(61194, "記憶體分區大小配置"), pParent), m_pPage(new CPageCfgSession(pRelay)) {
    fnSetPage(m_pPage);
}

void CSheetCfg_VRK_K::accept() {
    // When fnApply refuses, the dialog stays open and the message explains why.
    if (m_pPage->fnApply()) {
        QDialog::accept();
        return;
    }
    // The only refusal: the drive runs the program that was built for the present partition.
    fnGetUiServices()->fnMessageBox(
        fnUiString(IDS_CFG_WHILE_RUNNING,
                   "The memory partition cannot change while the drive runs the program: stop it first."));
}

namespace {

struct stOptionBox {
    int id;
    int textId;
    const char* text;
    // A pointer to a bool member of COption, so a single loop can bind each box to its option.
    bool COption::*member;
};

constexpr stOptionBox kOptionBoxes[] = {
    {CPageOption::IDC_SAVE_PROJECT, 61196, "編譯前自動儲存專案", &COption::m_bSaveBeforeCompile},
    {CPageOption::IDC_SAVE_LIBS, 61197, "編譯前自動儲存函式庫", &COption::m_bSaveApiBeforeCompile},
    {CPageOption::IDC_PREVIEW_MSM, 61198, "Ladder中預覽MSM", &COption::m_bLadderPreviewMsm},
    {CPageOption::IDC_ST_OPTIMIZE, 61199, "ST 最佳化", &COption::m_bStOptimize},
};

} // namespace

CPageOption::CPageOption(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QStringLiteral("425"));
    setWindowTitle(fnUiString(61200, "設定"));
    auto* layout = new QVBoxLayout(this);
    COption& option = COption::stFnGetInstance();
    // Each click writes to the COption singleton at once; Cancel does not undo it, but only the
    // sheet's accept saves it.
    for (const auto& b : kOptionBoxes) {
        auto* box = new QCheckBox(fnUiString(b.textId, b.text), this);
        box->setObjectName(QString::number(b.id));
        box->setChecked(option.*(b.member));
        connect(box, &QCheckBox::clicked, this,
                [member = b.member](bool bChecked) { COption::stFnGetInstance().*member = bChecked; });
        // As wide as its text: a click beside the text does not toggle it.
        layout->addWidget(box, 0, Qt::AlignLeft);
        // The optimisation stays in use as it is; the page does not offer it.
        if (b.id == IDC_ST_OPTIMIZE)
            box->hide();
    }
    // The automatic backup box is not connected to any option.
    auto* backup = new QCheckBox(fnUiString(61201, "專案自動備份儲存"), this);
    // The box is disabled and has no handler, so it shows its default state only.
    backup->setObjectName(QString::number(IDC_AUTO_BACKUP));
    backup->setEnabled(false);
    layout->addWidget(backup, 0, Qt::AlignLeft);
    layout->addStretch();
}

CPageCompanion::CPageCompanion(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QStringLiteral("companionPage"));
    setWindowTitle(fnUiString(IDS_COMPANION_PAGE, "Companion programs"));
    auto* grid = new QGridLayout(this);
    // Builds a label, a path edit and a browse button on grid row r, with the label as the edit's
    // buddy, and returns the edit.
    auto row = [this, grid](int r, const char* name, int labelId, const char* label, const QString& path) {
        auto* edit = new QLineEdit(path, this);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(320);
        auto* text = new QLabel(fnUiString(labelId, label), this);
        text->setBuddy(edit);
        auto* browse = new QPushButton(fnUiString(IDS_BROWSE, "Browse..."), this);
        browse->setObjectName(QLatin1String(name) + QStringLiteral("Browse"));
        browse->setAutoDefault(false);
        connect(browse, &QPushButton::clicked, this, [this, edit, text] {
            // The file dialog uses the label's text as its caption and opens at the current path;
            // a cancel leaves the edit as it is.
            const QString chosen = QFileDialog::getOpenFileName(this, text->text(), edit->text());
            if (!chosen.isEmpty())
                edit->setText(chosen);
        });
        grid->addWidget(text, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(browse, r, 2);
        return edit;
    };
    m_pDriveTool =
        row(0, "driveToolPath", IDS_DRIVE_TOOL_PATH, "Drive configuration tool:", fnGetDriveToolPath());
    m_pPanelEditor =
        row(1, "panelEditorPath", IDS_PANEL_EDITOR_PATH, "Operator-panel editor:", fnGetPanelEditorPath());
    // The empty third row takes the spare height, keeping both path rows at the top.
    grid->setRowStretch(2, 1);
}

// Paths are stored with surrounding spaces trimmed, so a field of only spaces stores an empty
// path.
void CPageCompanion::fnApply() {
    fnSetDriveToolPath(m_pDriveTool->text().trimmed());
    fnSetPanelEditorPath(m_pPanelEditor->text().trimmed());
}

CSheetOption::CSheetOption(QWidget* pParent) : CPropertySheet(fnUiString(61200, "設定"), pParent) {
    COption::stFnGetInstance();
    fnSetPage(new CPageOption);
    m_pCompanion = new CPageCompanion;
    fnSetPage(m_pCompanion);
}

void CSheetOption::accept() {
    // Option changes were already made on each click, so this only saves them, and then the
    // companion paths are written; this accept never refuses.
    COption::stFnGetInstance().fnSave();
    m_pCompanion->fnApply();
    QDialog::accept();
}
