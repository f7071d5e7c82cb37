// System parameter record (系统参数, SYS_XTCS). Rows come with the database; the program only
// loads and updates them.
#pragma once
#include "records/tbase.h"

namespace qmx {

class TSYS_XTCS : public Tbase {
public:
    explicit TSYS_XTCS(Tdm& db) : Tbase(db, "SYS_XTCS", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    TextField NAME1{this, "NAME1", "参数名称", chars(10)};
    TextField SM1{this, "SM1", "参数说明", chars(40)};
    BoolField value1{this, "value1"};
    TextField defvalue{this, "defvalue", "参数值", chars(50)};
};

} // namespace qmx
