// Unit picker (单位登记): trading customers or suppliers found by number, name, contact or
// mnemonic as the user types; categories are never chosen.
#pragma once
#include "framework/pickerdialog.h"
#include "masterdata/dwinfo.h"

namespace qmx {

class Tfrm_dwinfo : public PickerDialog {
    Q_OBJECT
public:
    explicit Tfrm_dwinfo(UnitPickerMode mode, QWidget* parent = nullptr);

    UnitPickerMode mode() const { return m_mode; }
    QPushButton* searchButton() const { return m_search; } // 确定
    QPushButton* unitsButton() const { return m_units; }   // 单位资料

    // "选择" (also Enter or a double click on a row): the current unit; a category (one that
    // gained children since it was listed) is refused without a word.
    void choose() override;
    // "单位资料": the unit management window for the picker's type (unit level 1 at least, else
    // "无此权限"); the list is searched again afterwards.
    void openUnits();
    // Key of the chosen unit; 0 before a choice.
    int chosenId() const { return chosenIds().value(0); }

private:
    UnitPickerMode m_mode;
    QPushButton* m_search;
    QPushButton* m_units;
};

} // namespace qmx
