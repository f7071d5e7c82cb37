// Quotation records (报价单 pjd, 报价单明细 pjdsub, 报价单组件 pjdsub2): a quotation to a customer,
// its lines, and the components each line's goods are made of.
#pragma once
#include "records/tbase.h"
#include <QList>
#include <memory>

namespace qmx {

namespace quote_text {
inline const QString noLines = QStringLiteral("明细记录不能为空!!!");
} // namespace quote_text

class Tpjd : public Tbase {
public:
    explicit Tpjd(Tdm& db);

    IntField ID{this, "ID"};
    IntField DJLX{this, "DJLX", "单据类型"};
    IntField DWID{this, "DWID", "单位"};
    DateField DJRQ{this, "DJRQ", "日期"};
    IntField sh{this, "sh", "审核"};
    TextField djbh{this, "djbh", "单据编号", chars(30)};
    TextField bz{this, "bz", "备注", chars(200)};

protected:
    // A quotation is made out to a customer on a date.
    void CheckBeforeSave() override;
};

// A component line: goods, quantity and price of one part of a quotation line's goods.
class Tpjdsub2 : public Tbase {
public:
    explicit Tpjdsub2(Tdm& db) : Tbase(db, "pjdsub2", "autoid", KeyKind::Identity) {}

    IntField autoid{this, "autoid"};
    IntField sub_fid{this, "sub_fid", "报价单"};
    IntField sub_zid{this, "sub_zid", "报价单明细"};
    IntField sub_wpid{this, "sub_wpid", "物品"};
    DecimalField sub_wpdj{this, "sub_wpdj", "单价", numeric(18, 4)};
    DecimalField sub_wpsl{this, "sub_wpsl", "数量", numeric(18, 4)};
    DecimalField sub_wpje{this, "sub_wpje", "金额", numeric(18, 4)};
};

class Tpjdsub : public Tbase {
public:
    explicit Tpjdsub(Tdm& db) : Tbase(db, "pjdsub", "autoid", KeyKind::Identity) {}

    IntField autoid{this, "autoid"};
    IntField sub_id{this, "sub_id", "报价单"};
    IntField sub_wpid{this, "sub_wpid", "物品"};
    DecimalField sub_wpsl{this, "sub_wpsl", "数量", numeric(18, 4)};
    DecimalField sub_wpdj{this, "sub_wpdj", "单价", numeric(18, 4)};
    DecimalField sub_wpje{this, "sub_wpje", "金额", numeric(18, 4)};
    TextField sub_bz{this, "sub_bz", "备注", chars(200)};

    // The line's component lines, in their order. They travel with the line: the windows and
    // the edit buffer copy a line through copyFrom, which copies them too.
    QList<std::shared_ptr<Tpjdsub2>> components;

    // The line's values, state and its own copies of the other line's components.
    void copyFrom(const Tpjdsub& other);
};

} // namespace qmx
