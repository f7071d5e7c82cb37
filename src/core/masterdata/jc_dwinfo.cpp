// Business unit record: type rules, code generation under the parent, the parent's
// has-children flag, the unique unit number, and the checks before a delete.
#include "masterdata/jc_dwinfo.h"
#include "app/sys_jbxxsq.h"
#include "platform/tdm.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_DWINFO)

namespace {
const QString kTable = QStringLiteral("JC_DWINFO");
}

void TJC_DWINFO::Defaults() { dw_sjbm = rootCode(); }

int TJC_DWINFO::ChildCount(const QString& code) const {
    return countWhere(kTable, QStringLiteral("dw_sjbm = ?"), {code});
}

QString TJC_DWINFO::NextCode(const QString& parentCode) {
    // Two workstations adding under the same parent queue here until the first one commits.
    db().lockKeyAllocation(kTable);
    const bool top = parentCode == rootCode();
    // The siblings' highest own part (codes of one level have the same width, so the text
    // maximum is the numeric one).
    const QVariant highest =
        top ? db().scalar(QStringLiteral("SELECT max(dw_bcbm) FROM JC_DWINFO WHERE dw_sjbm = ?"), {parentCode})
            : db().scalar(QStringLiteral("SELECT max(substr(dw_bcbm, length(dw_sjbm) + 1, 5)) FROM JC_DWINFO "
                                         "WHERE dw_sjbm = ?"),
                          {parentCode});
    const qint64 next = (highest.isNull() ? 0 : highest.toString().trimmed().toLongLong()) + 1;
    const QString digits = QString::number(next).rightJustified(kCodeStep, u'0');
    return top ? digits : parentCode + digits;
}

void TJC_DWINFO::CheckBeforeSave() {
    if (dw_lx.get().trimmed().isEmpty()) Fail(QStringLiteral("单位类型必须选择"));
    if (dw_sjbm.get().trimmed().isEmpty()) dw_sjbm = rootCode();

    if (state() == Loaded) {
        // Units below a node follow its type; the type of a category stays.
        if (dw_lx.get() != dw_lx.loaded() && ChildCount(dw_bcbm) > 0)
            Fail(QStringLiteral("有下代码，单位性质不能修改"));
        // Moved under another parent: the unit takes the next code there, so that its code
        // keeps naming its place in the tree.
        if (found() && dw_sjbm.get() != dw_sjbm.loaded()) dw_bcbm = NextCode(dw_sjbm);
        return;
    }

    if (dw_sjbm.get() != rootCode()) {
        // A unit with business of its own cannot become a category.
        const QVariant parent =
            db().scalar(QStringLiteral("SELECT ID FROM JC_DWINFO WHERE dw_bcbm = ?"), {dw_sjbm.get()});
        if (parent.isValid() && !parent.isNull()) {
            const QVariantList key{parent.toInt()};
            RaiseIfExists(QStringLiteral("KP"), QStringLiteral("DWID = ?"), key,
                          QStringLiteral("已经在发票管理中发生了，做不能分类"));
            RaiseIfExists(QStringLiteral("XS_DD"), QStringLiteral("DWID = ?"), key,
                          QStringLiteral("在订单中已经发生，估不能分类"));
            RaiseIfExists(QStringLiteral("dbjl"), QStringLiteral("DWID = ?"), key,
                          QStringLiteral("在单据中已经发生，估不能分类"));
        }
    }
    dw_bcbm = NextCode(dw_sjbm);
}

void TJC_DWINFO::RefreshParentFlag(const QString& parentCode) {
    db().exec(QStringLiteral("UPDATE JC_DWINFO SET dw_sfxj = CASE WHEN EXISTS "
                             "(SELECT 1 FROM JC_DWINFO c WHERE c.dw_sjbm = ?) THEN '*' ELSE '' END "
                             "WHERE dw_bcbm = ?"),
              {parentCode, parentCode});
}

void TJC_DWINFO::CheckAfterSave() {
    RefreshParentFlag(dw_sjbm);
    if (state() == Loaded && found() && dw_sjbm.loaded() != dw_sjbm.get()) RefreshParentFlag(dw_sjbm.loaded());
    // Counted after the write, so the row just saved is one of them (the unique index normally
    // refuses the write first).
    if (countWhere(kTable, QStringLiteral("dw_no = ?"), {dw_no.get()}) > 1) Fail(duplicateNumberText());
}

void TJC_DWINFO::CheckBeforeDelete() {
    RaiseIfExists(kTable, QStringLiteral("dw_sjbm = ?"), {dw_bcbm.get()}, QStringLiteral("有下级节点，故不能删除!!!"));
    const QVariantList key{ID.get()};
    RaiseIfExists(QStringLiteral("KP"), QStringLiteral("DWID = ?"), key, QStringLiteral("在开票单中已经有发生，估不能删除"));
    RaiseIfExists(QStringLiteral("XS_DD"), QStringLiteral("DWID = ?"), key,
                  QStringLiteral("销售订单中已经有发生，估不能删除 "));
    RaiseIfExists(QStringLiteral("JC_KHWPZL"), QStringLiteral("dwid = ?"), key,
                  QStringLiteral("在客户物料价格表中,已经有发生"));
}

void TJC_DWINFO::AfterDelete() {
    if (state() != Loaded) return;
    RefreshParentFlag(dw_sjbm);
    // Its grants go with it: a later unit may receive the same code.
    db().exec(QStringLiteral("DELETE FROM SYS_JBXXSQ WHERE LX = ? AND kzid = ?"), {GrantKindUnit(), ID.get()});
}

void TJC_DWINFO::RemoveSuppliedGoods() {
    db().exec(QStringLiteral("DELETE FROM JC_DWWP WHERE dwid = ?"), {ID.get()});
}

} // namespace qmx
