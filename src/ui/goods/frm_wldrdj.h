// Goods import (Tfrm_wldrdj): bought-in goods from a spreadsheet into one category.
#pragma once
#include "framework/sheetimport.h"

namespace qmx {

class Tfrm_wldrdj : public SheetImportWindow {
    Q_OBJECT
public:
    // parentCode: the category the goods go under ("00000": the top level).
    explicit Tfrm_wldrdj(const QString& parentCode, QWidget* parent = nullptr);
};

} // namespace qmx
