// Goods record: code generation, parent flags, the checks before and after writing, deletion in
// its order, moves between categories, and the look-ups other screens make through it.
#include "stock/jc_wpinfo.h"
#include "app/sys_jbxxsq.h"
#include "masterdata/jc_qtlx.h"
#include "platform/tdm.h"
#include "stock/jc_kcsx.h"
#include "stock/jc_wpzc.h"

namespace qmx {

// Keeps the goods tree consistent around each write. Before a save the hooks test the change
// against dependent tables and, for a new or moved row, take the next code under its parent. After
// it they recount the parents, repoint grants, repeat the uniqueness checks and write the default
// warehouse's limits. Several steps write before a later one can refuse, so a save, delete or move
// belongs inside one transaction. Moving a category saves the node first and then each child,
// since a child's code is built from its parent's new one.
QMX_REGISTER_RECORD(TJC_WPINFO)

namespace {
const QString kSelfMade = QStringLiteral("自制件");

// An aggregate over no rows gives SQL NULL, and a missing row an invalid value; both count as 0
// here.
int intOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toInt() : 0; }

// pad5: the number right-aligned in five digits, zero-filled; a longer number stays whole.
QString pad5(int n) { return QString::number(n).rightJustified(TJC_WPINFO::kCodeStep, u'0'); }
} // namespace

TJC_WPINFO::TJC_WPINFO(Tdm& db) : Tbase(db, "JC_WPINFO", "ID", KeyKind::Counted) {
    declareUnique("ix_jc_wpinfo_wp_no", {"WP_NO"}, duplicateNumberText());
    // Only the pair is unique: one name may be stored once per unit of measure, which is what the
    // look-ups of the same goods in other units rely on.
    declareUnique("ix_jc_wpinfo_wp_mc_wp_jldw", {"WP_MC", "WP_JLDW"}, duplicateNameText());
}

TJC_WPINFO::~TJC_WPINFO() = default;

// The same starting values as GoodsValues in goods.h; keep the two in step.
void TJC_WPINFO::Defaults() {
    WP_SJBM = rootCode();
    WP_ISCPF = true;
    wp_sx = QStringLiteral("外购件");
    wp_lx = QStringLiteral("成品");
    wp_zzjlb = 0;
}

// Takes the larger of the stored counter and the largest group in use, plus one. Under parent
// "00001" with counter 7 and a child ending in 00009, n is 10, the code "0000100010" and the level
// 10 / 5 = 2. The parent code may have at most 20 characters, as the new group brings it to the 25
// the column holds.
void TJC_WPINFO::assignCode() {
    const QString p = WP_SJBM.get();
    if (p.size() >= kCodeStep * kMaxLevels) Fail(tooDeepText());
    // Serialised with every other code taken under any parent until commit.
    db().lockKeyAllocation(QStringLiteral("JC_WPBMXH"));
    const int handedOut = intOf(db().scalar(QStringLiteral("SELECT last_no FROM JC_WPBMXH WHERE WP_SJBM = ?"), {p}));
    // Rows coded before the counter existed (or by hand) count too.
    const int start = p == rootCode() ? 1 : static_cast<int>(p.size()) + 1;
    // substr counts from 1, so below "00001" the child's own group starts at position 6. A
    // top-level code has no prefix, although its WP_SJBM is "00000", and is read from position 1.
    const int largest = intOf(db().scalar(
        QStringLiteral("SELECT max(CAST(substr(WP_CCBM, CAST(? AS INTEGER)) AS INTEGER)) FROM JC_WPINFO WHERE WP_SJBM = ?"),
        {start, p}));
    const int n = std::max(handedOut, largest) + 1;
    // The counter outlives the rows, which keeps the group of a deleted or moved row from being
    // reused. The first child under a parent finds no counter row to update, so one is inserted.
    if (db().exec(QStringLiteral("UPDATE JC_WPBMXH SET last_no = ? WHERE WP_SJBM = ?"), {n, p}) == 0)
        db().exec(QStringLiteral("INSERT INTO JC_WPBMXH (WP_SJBM, last_no) VALUES (?, ?)"), {p, n});
    WP_CCBM = (p == rootCode() ? QString() : p) + pad5(n);
    WP_CS = static_cast<int>(WP_CCBM.get().size()) / kCodeStep;
}

void TJC_WPINFO::CheckBeforeSave() {
    // Reset on each save, because the same object may be saved again without a move.
    m_codeChanged = false;
    WP_MC = WP_MC.get().trimmed();
    const bool loaded = state() == Loaded;
    if (loaded && !found()) return; // the row is gone: the update below changes nothing
    // Order lines and dbjlsub lines refer to the item by key, so a new unit would change the
    // meaning of quantities already recorded.
    if (loaded && WP_JLDW.changed()) {
        if (countWhere(QStringLiteral("XS_DDSUB"), QStringLiteral("sub_wpid = ?"), {ID.get()}) > 0)
            Fail(QStringLiteral("此物料有发生，计量单位不能更改"));
        if (countWhere(QStringLiteral("dbjlsub"), QStringLiteral("sub_wpid = ?"), {ID.get()}) > 0)
            Fail(QStringLiteral("此物料有发生,计量单位不能更改"));
    }
    if (wp_cbhx.get().isEmpty()) wp_cbhx = QStringLiteral("移动加权平均法");
    // An item that heads bill-of-materials lines has to stay self-made.
    if (loaded && wp_sx.get() != kSelfMade &&
        countWhere(QStringLiteral("BOM"), QStringLiteral("ZWPID = ?"), {ID.get()}) > 0)
        Fail(QStringLiteral("有BOM清单的，不能改变物料属性"));
    const QVariant parentId =
        db().scalar(QStringLiteral("SELECT ID FROM JC_WPINFO WHERE WP_CCBM = ?"), {WP_SJBM.get()});
    if (!loaded || WP_SJBM.changed()) {
        // A parent deleted meanwhile would leave the row outside the tree.
        if (WP_SJBM.get() != rootCode() && !parentId.isValid()) Fail(missingParentText());
        assignCode();
        m_codeChanged = true;
    }
    // A product with composition lines cannot be a parent. This is tested on every save, not only
    // when the parent changes.
    if (parentId.isValid() &&
        countWhere(QStringLiteral("JC_WPZC"), QStringLiteral("wpzid = ?"), {parentId}) > 0)
        Fail(QStringLiteral("已经有生产模板的数据了，故不能删除!!!"));
    if (wp_sx.get() != kSelfMade &&
        countWhere(QStringLiteral("XSDDBOM"), QStringLiteral("ZWPID = ?"), {ID.get()}) > 0)
        Fail(QStringLiteral("有下级目录的必须是自制件!!!"));
}

void TJC_WPINFO::addReferenceValue(const QString& kind, const QString& value) {
    const QString v = value.trimmed();
    if (v.isEmpty()) return;
    if (countWhere(QStringLiteral("JC_QTLX"), QStringLiteral("ZDLX = ? AND SVALUE = ?"), {kind, v}) > 0) return;
    TJC_QTLX r(db());
    r.CreateNew();
    r.ZDLX = kind;
    r.SVALUE = v;
    r.Save();
}

// Runs after the child row was written, moved or deleted, so the count is already the new one.
// When the last child leaves, the flag is emptied and the node is an ordinary item again.
void TJC_WPINFO::refreshParent(const QString& code) {
    if (code.isEmpty() || code == rootCode()) return; // the top level has no row of its own
    const int n = countWhere(QStringLiteral("JC_WPINFO"), QStringLiteral("WP_SJBM = ?"), {code});
    db().exec(QStringLiteral("UPDATE JC_WPINFO SET WP_XJCS = ? WHERE WP_CCBM = ?"), {n, code});
    // A product with its own bill of materials may not become a category. WP_XJCS has been written
    // by then, so the refusal relies on the caller's rollback.
    if (n > 0 && countWhere(QStringLiteral("BOM"),
                            QStringLiteral("ZWPID IN (SELECT ID FROM JC_WPINFO WHERE WP_CCBM = ?)"), {code}) > 0)
        Fail(QStringLiteral("已经有发生的物料清单，故不能再此分类"));
    db().exec(QStringLiteral("UPDATE JC_WPINFO SET WP_SFXJ = ? WHERE WP_CCBM = ?"),
              {n > 0 ? categoryFlag() : QString(""), code});
}

// Updates the limits row of the item and its default warehouse, or creates it; among duplicates
// the lowest AUTOID is used. TJC_KCSX refuses a lower limit above the upper one, so 10 and 5 make
// the whole goods save fail. After a change of default warehouse the former warehouse's row stays.
void TJC_WPINFO::saveDefaultStockLimits() {
    TJC_KCSX limits(db());
    const QVariant autoid = db().scalar(
        QStringLiteral("SELECT AUTOID FROM JC_KCSX WHERE WPID = ? AND CKID = ? ORDER BY AUTOID LIMIT 1"),
        {ID.get(), wp_ckid.get()});
    if (autoid.isValid())
        limits.Load(autoid);
    else
        limits.CreateNew();
    limits.WPID = ID.get();
    limits.CKID = wp_ckid.get();
    limits.XX1 = wp_xx1.get();
    limits.XX2 = wp_xx2.get();
    limits.Save();
}

void TJC_WPINFO::CheckAfterSave() {
    if (state() == Loaded && !found()) return;
    addReferenceValue(QStringLiteral("计量单位"), WP_JLDW.get());
    addReferenceValue(QStringLiteral("区域"), wp_qy.get());
    addReferenceValue(QStringLiteral("采购员"), wp_cgy.get());
    // The state and the loaded values still describe the row as it was before this write; the
    // branches depend on that.
    if (state() == New) {
        refreshParent(WP_SJBM.get());
    } else if (m_codeChanged) {
        // Moved: both the former and the new parent recount their children, and the grants of
        // this category follow its new code.
        refreshParent(WP_SJBM.loaded());
        refreshParent(WP_SJBM.get());
        db().exec(QStringLiteral("UPDATE SYS_JBXXSQ SET kzmm = ? WHERE LX = ? AND kzid = ?"),
                  {WP_CCBM.get(), GrantKindGoods(), ID.get()});
    }
    // Counted after the write, so the row just saved is one of them.
    if (countWhere(QStringLiteral("JC_WPINFO"), QStringLiteral("WP_NO = ?"), {WP_NO.get()}) > 1)
        Fail(duplicateNumberText());
    if (countWhere(QStringLiteral("JC_WPINFO"), QStringLiteral("WP_MC = ? AND WP_JLDW = ?"),
                   {WP_MC.get(), WP_JLDW.get()}) > 1)
        Fail(duplicateNameText());
    saveDefaultStockLimits();
}

void TJC_WPINFO::CheckBeforeDelete() {
    const int id = ID.get();
    // The products whose bill of materials uses this item, each number put in front of the list.
    QString products;
    // The left join keeps lines whose product row is gone; they still add an entry, so the list is
    // not empty and the deletion is refused.
    QSqlQuery q = db().query(QStringLiteral("SELECT coalesce(w.WP_NO, '') FROM BOM b LEFT JOIN JC_WPINFO w "
                                            "ON w.ID = b.ZWPID WHERE b.SUBWPID = ? ORDER BY b.ID"),
                             {id});
    while (q.next()) products = q.value(0).toString() + QStringLiteral("  \n") + products;
    if (!products.isEmpty()) Fail(products);
    // Lines using the item as a component were refused above, so this catches the item's own bill.
    RaiseIfExists(QStringLiteral("BOM"), QStringLiteral("ZWPID = ? OR SUBWPID = ?"), {id, id},
                  QStringLiteral("在BOM清单已有发生，估不能删除"));
    RaiseIfExists(QStringLiteral("JC_WPINFO"), QStringLiteral("WP_SJBM = ?"), {WP_CCBM.get()},
                  QStringLiteral("有下级节点，故不能删除!!!"));
    RaiseIfExists(QStringLiteral("KPSUB"), QStringLiteral("WPID = ?"), {id},
                  QStringLiteral("在开票资料中已经有发生的记录，故不能删除"));
    RaiseIfExists(QStringLiteral("JC_WPZC"), QStringLiteral("wpzid = ? OR wpsubid = ?"), {id, id},
                  QStringLiteral("已经在产品组成表中发生了，故不能删除!!!"));
    // Every warehouse's limits of the item go with it, not only the default warehouse's.
    db().exec(QStringLiteral("DELETE FROM JC_KCSX WHERE WPID = ?"), {id});
    // The limits are already deleted at this point; a refusal here needs the rollback to bring
    // them back.
    RaiseIfExists(QStringLiteral("dbjlsub"), QStringLiteral("sub_wpid = ?"), {id},
                  QStringLiteral(" 已经有发生的记录故不能删除!!!"));
    db().exec(QStringLiteral("DELETE FROM JC_MRPBB WHERE WPID = ?"), {id});
}

// The count has to follow the deletion, or the parent would still include this row.
void TJC_WPINFO::AfterDelete() {
    if (state() == Loaded && found()) refreshParent(WP_SJBM.get());
}

// Codes grow by whole groups, so a target code starting with this row's code is the row itself or
// lies below it.
void TJC_WPINFO::MoveUnder(const QString& parentCode) {
    // Kept because Save replaces WP_CCBM, while the children still carry the old code in WP_SJBM.
    const QString former = WP_CCBM.get();
    // Only one level of children is recoded below, so a child that is itself a category would
    // leave its own children behind.
    if (countWhere(QStringLiteral("JC_WPINFO"), QStringLiteral("WP_SJBM = ? AND WP_SFXJ = ?"),
                   {former, categoryFlag()}) > 0)
        Fail(QStringLiteral("含有下级目录不能复制"));
    // Under itself or one of its children the tree would lose the branch.
    if (!former.isEmpty() && parentCode.startsWith(former)) Fail(QStringLiteral("不能移到自己的下级"));
    if (parentCode == WP_SJBM.get()) return; // already there
    WP_SJBM = parentCode;
    Save();
    QList<int> children;
    // The keys are collected before any child is saved, because each save changes the column this
    // query filters on.
    QSqlQuery q = db().query(QStringLiteral("SELECT ID FROM JC_WPINFO WHERE WP_SJBM = ? ORDER BY WP_CCBM"), {former});
    while (q.next()) children << q.value(0).toInt();
    for (int childId : children) {
        TJC_WPINFO child(db());
        child.Load(childId);
        // If "0000100002" became "0000300001", its child "000010000200004" becomes
        // "000030000100001": children are renumbered from 1 in their old order. A child that would
        // land on a sixth level refuses the move.
        child.WP_SJBM = WP_CCBM.get();
        child.Save();
    }
}

// The record owns the returned object and does not reload it when WP_SJBM changes later.
TJC_WPINFO& TJC_WPINFO::Parent() {
    if (!m_parent) {
        m_parent = std::make_unique<TJC_WPINFO>(db());
        const QVariant id = db().scalar(QStringLiteral("SELECT ID FROM JC_WPINFO WHERE WP_CCBM = ?"), {WP_SJBM.get()});
        m_parent->Load(id.isValid() ? id : QVariant(-1));
    }
    return *m_parent;
}

std::vector<std::unique_ptr<TJC_WPZC>> TJC_WPINFO::CompositionLines() const {
    std::vector<std::unique_ptr<TJC_WPZC>> lines;
    QSqlQuery q = db().query(QStringLiteral("SELECT ID FROM JC_WPZC WHERE wpzid = ? ORDER BY ID"), {ID.get()});
    while (q.next()) {
        auto line = std::make_unique<TJC_WPZC>(db());
        line->Load(q.value(0));
        lines.push_back(std::move(line));
    }
    return lines;
}

void TJC_WPINFO::RemoveComposition() {
    db().exec(QStringLiteral("DELETE FROM JC_WPZC WHERE wpzid = ?"), {ID.get()});
}

QList<int> TJC_WPINFO::BomLineKeys() const {
    QList<int> keys;
    QSqlQuery q = db().query(QStringLiteral("SELECT ID FROM BOM WHERE ZWPID = ? ORDER BY BCBM"), {ID.get()});
    while (q.next()) keys << q.value(0).toInt();
    return keys;
}

// The shortest code length counts as the first level: lengths 5, 5 and 10 give codeLength 5 and
// two keys.
QList<int> TJC_WPINFO::FirstLevelBomLineKeys(int& codeLength) const {
    codeLength = intOf(db().scalar(QStringLiteral("SELECT min(length(BCBM)) FROM BOM WHERE ZWPID = ?"), {ID.get()}));
    QList<int> keys;
    QSqlQuery q = db().query(QStringLiteral("SELECT ID FROM BOM WHERE ZWPID = ? AND length(BCBM) = ? ORDER BY BCBM"),
                             {ID.get(), codeLength});
    while (q.next()) keys << q.value(0).toInt();
    return keys;
}

QList<int> TJC_WPINFO::SupplierKeys() const {
    QList<int> keys;
    QSqlQuery q = db().query(QStringLiteral("SELECT DISTINCT dwid FROM JC_KHWPZL WHERE wpid = ? ORDER BY dwid"), {ID.get()});
    while (q.next()) keys << q.value(0).toInt();
    return keys;
}

// sub_fg multiplies each quantity, so 10 with 1 and 10 with -1 cancel out and that warehouse is
// skipped.
int TJC_WPINFO::WarehouseHoldingStock() const {
    return intOf(db().scalar(QStringLiteral("SELECT sub_ckid FROM dbjlsub WHERE sub_wpid = ? AND sub_sh = 1 "
                                            "GROUP BY sub_ckid HAVING sum(sub_wpsl * sub_fg) > 0 "
                                            "ORDER BY sub_ckid DESC LIMIT 1"),
                             {ID.get()}));
}

// Both queries return price, rate and price excluding tax in the same order, so one block reads
// either. An unknown unit has an empty dw_qjfs and uses JC_GKJGB. Check found before using the
// prices.
GoodsLastPrice TJC_WPINFO::LastTradePrice(int unitKey) const {
    GoodsLastPrice r;
    const QString qjfs =
        db().scalar(QStringLiteral("SELECT dw_qjfs FROM JC_DWINFO WHERE ID = ?"), {unitKey}).toString().trimmed();
    QSqlQuery q = qjfs == QLatin1String("1")
                      ? db().query(QStringLiteral("SELECT wpdj, wpsl, wpbhsdj FROM JC_KHWPZL WHERE dwid = ? AND wpid = ? "
                                                  "AND khlb = 'G' ORDER BY djrq DESC, id DESC LIMIT 1"),
                                   {unitKey, ID.get()})
                      : db().query(QStringLiteral("SELECT WPDJ, WPSL, WPBHSDJ FROM JC_GKJGB WHERE DWID = ? AND WPID = ? "
                                                  "ORDER BY djrq DESC, ID DESC LIMIT 1"),
                                   {unitKey, ID.get()});
    if (q.next()) {
        r.found = true;
        r.price = Decimal::fromVariant(q.value(0)).rounded(4);
        r.taxRate = Decimal::fromVariant(q.value(1)).rounded(2);
        r.priceExTax = Decimal::fromVariant(q.value(2)).rounded(4);
    }
    return r;
}

} // namespace qmx
