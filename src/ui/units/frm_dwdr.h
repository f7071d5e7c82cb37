// Business unit import (Tfrm_dwdr): units from a spreadsheet under one parent.
#pragma once
#include "framework/sheetimport.h"

namespace qmx {

class Tfrm_dwdr : public SheetImportWindow {
    Q_OBJECT
public:
    // parentCode: the node the units go under ("00000": the top level).
    explicit Tfrm_dwdr(const QString& parentCode, QWidget* parent = nullptr);
};

} // namespace qmx
