// Grid column settings per operator and screen (字段设置, JC_FIELDSMC).
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_FIELDSMC : public Tbase {
public:
    explicit TJC_FIELDSMC(Tdm& db) : Tbase(db, "JC_FIELDSMC", "autoid", KeyKind::Identity) {}

    IntField autoid{this, "autoid"};
    TextField czy{this, "czy", "操作员", chars(20)};     // operator name
    TextField fname{this, "fname", "窗体", chars(50)}; // screen name
    TextField BEN{this, "BEN", "字段", chars(50)};     // field bound to the column
    TextField BCH{this, "BCH", "标题", chars(50)};     // column title
    IntField cd{this, "cd"};        // width in pixels
    BoolField chk{this, "chk"};     // visible
    IntField xh{this, "xh"};        // position from 0
    IntField gd{this, "gd"};        // always 0
};

} // namespace qmx
