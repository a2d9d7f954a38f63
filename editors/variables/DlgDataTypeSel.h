#pragma once

#include "editors/variables/core/DataTypeSelModel.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;

// The data type dialog (dialog 441, "DataType"): a base type or an object class and an array
// size. Its notices are ordinary message boxes; after them the dialog goes on by itself.
class CDlgDataTypeSel : public QDialog {
    Q_OBJECT
public:
    CDlgDataTypeSel(const QString& elementType, const QString& sizeText, bool bBoolAllowed,
                    QWidget* parent = nullptr);
    const QString& fnGetType() const { return m_model.fnGetType(); }
    void accept() override;

private:
    varedit::CDataTypeSelModel m_model;
    QButtonGroup* m_pBases;
    QComboBox* m_pClasses;
    QLineEdit* m_pSize;
};
