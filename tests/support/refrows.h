// Test helpers: reference rows and operators written through their records and the save flows
// the windows use.
#pragma once
#include "app/kh_yhyinfo.h"
#include "app/operators.h"
#include "app/sys_czyqxb.h"
#include "masterdata/jc_bb.h"
#include "masterdata/jc_bminfo.h"
#include "masterdata/jc_ckinfo.h"
#include "masterdata/jc_qtcrlx.h"
#include "masterdata/jc_qtlx.h"
#include "masterdata/dwinfo.h"
#include "masterdata/refdata.h"
#include "records/saverecord.h"
#include "sales/prices.h"
#include "stock/goods.h"
#include <QStringList>
#include <functional>

namespace qmx::test {

// A business unit of type "K" (customer), "G" (supplier) or "C" with just a number and a name.
inline int addNamedUnit(Tdm& db, const QString& no, const QString& name, const QString& type) {
    UnitValues v;
    v.dw_no = no;
    v.dw_mc = name;
    v.dw_lx = type;
    return addUnit(db, v);
}

// A new row of R filled by `fill` and written by `save` (saveRecord); returns its key.
template <class R, class Fill>
int addRow(Tdm& db, Fill fill, void (*save)(Tdm&, R&) = nullptr) {
    R r(db);
    r.CreateNew();
    fill(r);
    if (save) save(db, r);
    else saveRecord(db, r);
    return static_cast<int>(r.key());
}

// The stored row of R changed by `fill` and written by `save` (saveRecord).
template <class R, class Fill>
void editRow(Tdm& db, int key, Fill fill, void (*save)(Tdm&, R&) = nullptr) {
    R r(db);
    r.Load(key);
    fill(r);
    if (save) save(db, r);
    else saveRecord(db, r);
}

inline int addWarehouse(Tdm& db, const QString& no, const QString& name, const QString& remark = QString(),
                        bool counted = false) {
    return addRow<TJC_CKINFO>(db, [&](TJC_CKINFO& r) {
        r.CK_NO = no;
        r.CK_MC = name;
        r.CK_BZ = remark;
        r.ck_jsf = counted;
    });
}

// A goods item at the top level, counted in "个", with its cost price (WP_CBJG).
inline int addGoodsItem(Tdm& db, const QString& no, const QString& name, const Decimal& costPrice = Decimal()) {
    GoodsValues v;
    v.WP_NO = no;
    v.WP_MC = name;
    v.WP_JLDW = QStringLiteral("个");
    v.WP_CBJG = costPrice;
    return addGoods(db, v);
}

inline int addDepartment(Tdm& db, const QString& no, const QString& name) {
    return addRow<TJC_BMINFO>(db, [&](TJC_BMINFO& r) {
        r.bh = no;
        r.mc = name;
    });
}

inline int addReason(Tdm& db, const QString& name, ReasonDirection direction) {
    return addRow<TJC_QTCRLX>(db, [&](TJC_QTCRLX& r) {
        r.crlx = name;
        r.djlb = reasonDirectionCode(direction);
    });
}

inline int addCurrency(Tdm& db, const QString& symbol, const QString& name, const Decimal& rate) {
    return addRow<TJC_BB>(db, [&](TJC_BB& r) {
        r.BBFH = symbol;
        r.BBMC = name;
        r.hl = rate;
    });
}

// Through the value list's own save (an empty kind takes the default one).
inline int addValue(Tdm& db, const QString& kind, const QString& value) {
    return addRow<TJC_QTLX>(db, [&](TJC_QTLX& r) {
        r.ZDLX = kind;
        r.SVALUE = value;
    }, saveValue);
}

// A new operator as the entry window saves him: may log in, no password; `adjust` changes the
// row before the save.
inline int newOperator(Tdm& db, const QString& no, const QString& name,
                       const std::function<void(Tkh_yhyinfo&)>& adjust = {}) {
    return addRow<Tkh_yhyinfo>(db, [&](Tkh_yhyinfo& r) {
        NewOperatorFlags(r);
        r.kh_no = no;
        r.kh_xm = name;
        if (adjust) adjust(r);
    });
}

// Adds an operator who may log in, holding exactly the granted rights (all catalogue rights
// get a row). Returns his key.
inline int addOperator(Tdm& db, const QString& no, const QString& name, const QStringList& granted = {}) {
    const int id = newOperator(db, no, name);
    AddMissingRights(db, id);
    for (const QString& r : granted) SetRightGranted(db, id, r, true);
    return id;
}

// A price-list row (JC_KHWPZL) of a customer ("K") or supplier ("G") for a goods item.
inline int addPriceRow(Tdm& db, int unit, int goods, const QString& side, const Decimal& price, const Decimal& rate,
                       const Decimal& discount, const QDate& date) {
    return addRow<TJC_KHWPZL>(db, [&](TJC_KHWPZL& r) {
        r.dwid = unit;
        r.wpid = goods;
        r.khlb = side;
        r.wpdj = price;
        r.wpsl = rate;
        r.zkl = discount;
        r.djrq = date;
    });
}

} // namespace qmx::test
