// Operator record: rights folded into levels, unique number and name, password hash, g_czy.
#include "app/kh_yhyinfo.h"
#include "app/password.h"
#include "platform/errors.h"
#include "platform/tdm.h"

namespace qmx {

// Loads an operator together with his rights and guards how the record is saved and deleted.
// Loading a row runs AfterLoad, which reads the granted rights into a map and folds the pairs from
// levelPairs into levels; has() and level() then answer from memory, so rights changed in the
// database show only after another load. Saving checks the number before the write and the name
// after it. The logged-in operator sits in g_czyPtr and must be installed with setGCzy before
// g_czy is called.
QMX_REGISTER_RECORD(Tkh_yhyinfo)

const std::array<LevelPair, kLevelCount>& levelPairs() {
    static const std::array<LevelPair, kLevelCount> pairs{{
        {Level::Goods, "spzlck", "spzlxg"},
        {Level::Units, "dwzlck", "dwzlxg"},
        {Level::Warehouses, "ckzlck", "ckzlxg"},
        {Level::BankAccounts, "yhzlck", "yhzlxg"},
        {Level::CustomerPrices, "khwjglck", "khwjglxg"},
        {Level::History, "jylcck", "jylcxg"},
        {Level::OrderList, "ddck", "ddxg"},
        {Level::Invoices, "fpck", "fpxg"},
        {Level::PurchaseOrders, "cgddck", "cgddxg"},
        {Level::PurchaseReceipts, "cgrkck", "cgrkxg"},
        {Level::PurchaseReturns, "cgthck", "cgthxg"},
        {Level::PurchaseInvoices, "cgfpck", "cgfpxg"},
        {Level::SalesOrders, "xsddck", "xsddxg"},
        {Level::SalesSlips, "xsdck", "xsdxg"},
        {Level::SalesReturns, "xsthdck", "xsthdxg"},
        {Level::SalesInvoices, "xsfpck", "xsfpxg"},
        {Level::OtherReceipts, "qtrkdcx", "qtrkdxg"},
        {Level::OtherIssues, "qtckdcx", "qtckdxg"},
        {Level::LossReports, "psck", "psxg"},
        {Level::OverageReports, "pyck", "pyxg"},
        {Level::Stocktake, "pdck", "pdxg"},
        {Level::Requisitions, "sclldcx", "sclld"},
        {Level::OpeningBank, "qcyhcx", "qcyh"},
        {Level::OpeningStock, "qckcslcx", "qckcsl"},
        {Level::OpeningReceivables, "qcysyfcx", "qcysyf"},
        {Level::InitialStock, "cskcscx", "cskcsxg"},
        {Level::InitialBank, "csyhcx", "csyhxg"},
        {Level::InitialReceivables, "csysyfcx", "csysyfxg"},
        {Level::Departments, "bmzlcx", "bmzlxg"},
        {Level::InOutTypes, "crlxck", "crlxxg"},
        {Level::Currencies, "bbzlck", "bbzlxg"},
        {Level::ValueLists, "jbzlck", "jbzlxg"},
        {Level::StockLimits, "kcsxck", "kcsxxg"},
        {Level::DayEnd, "xsrjck", "xsrjxg"},
    }};
    return pairs;
}

namespace {
const char* const kSingleRights[kSingleRightCount] = {
    "ddspcx", "cgrkhzb", "cgrkmxb", "xshzb", "xsmxb", "xskphzb",
    "yszkhzb", "yhxjzk", "wldzd", "xnkczkb", "qlb", "jhfphzb",
};
// Loaded with the others but read nowhere.
const char* const kOtherRights[] = {"ddpb", "kczk"};

std::unique_ptr<Tkh_yhyinfo> g_czyPtr;
} // namespace

QString singleRightName(SingleRight r) { return QString::fromLatin1(kSingleRights[int(r)]); }

// Built once from the three tables above (32 pairs, 12 single and 4 other rights, 80 names), so a
// right added to one of them is recognised by loadRights without a further edit.
const QStringList& knownRightNames() {
    static const QStringList names = [] {
        QStringList l;
        for (const LevelPair& p : levelPairs()) l << QString::fromLatin1(p.viewRight) << QString::fromLatin1(p.modifyRight);
        for (const char* n : kSingleRights) l << QString::fromLatin1(n);
        for (const char* n : kOtherRights) l << QString::fromLatin1(n);
        return l;
    }();
    return names;
}

void Tkh_yhyinfo::AfterLoad() { loadRights(); }

void Tkh_yhyinfo::Reload(ReloadMode mode) {
    if (mode == ReloadMode::FromDatabase) {
        // The key is copied out first, because Load fills the fields again, autoid among them.
        const int key = autoid.get();
        Load(key);
        return;
    }
    // A record that was found is left as it is, with its edits.
    if (found()) return;
    // CreateNew empties the fields; the values typed so far are put back, the loaded values
    // stay empty (the number check compares with them).
    const QString no = kh_no, xm = kh_xm, lxdw = kh_lxdw, qy = kh_qy, ps = kh_ps, qx = kh_qx;
    const bool isczy = kh_isczy, isgly = kh_isgly, iscx = kh_iscx, jbxx = kh_jbxx;
    CreateNew();
    kh_no = no; kh_xm = xm; kh_lxdw = lxdw; kh_qy = qy; kh_ps = ps; kh_qx = qx;
    kh_isczy = isczy; kh_isgly = isgly; kh_iscx = iscx; kh_jbxx = jbxx;
}

void Tkh_yhyinfo::loadRights() {
    // Everything is cleared before the found() test, so an object used again for a missing row
    // does not keep the rights of the operator before.
    m_rights.clear();
    m_levels.fill(0);
    m_param22 = m_param23 = false;
    if (!found()) return;

    QSqlQuery p = db().query(QStringLiteral("SELECT id, value1 FROM SYS_XTCS WHERE id IN (22, 23)"));
    while (p.next()) {
        // A null value1 counts as off, as does a null qxzt below.
        const bool on = !p.value(1).isNull() && p.value(1).toInt() != 0;
        (p.value(0).toInt() == 22 ? m_param22 : m_param23) = on;
    }

    const QStringList& known = knownRightNames();
    QSqlQuery q = db().query(QStringLiteral("SELECT qxmc, qxzt FROM SYS_CZYQXB WHERE ryid = ?"), {autoid.get()});
    while (q.next()) {
        const QString name = q.value(0).toString();
        // A skipped name never enters the map, so right() answers false for it whatever the table
        // says.
        if (!known.contains(name)) continue;
        m_rights.insert(name, !q.value(1).isNull() && q.value(1).toInt() != 0);
    }

    for (const LevelPair& p : levelPairs()) {
        const bool view = right(QString::fromLatin1(p.viewRight));
        const bool modify = right(QString::fromLatin1(p.modifyRight));
        // Needs the map filled above. The modify right is tested first: spzlxg alone gives Goods
        // level 2, spzlck alone gives 1.
        m_levels[size_t(p.level)] = modify ? 2 : (view ? 1 : 0);
    }
}

// Blanks around the number are ignored, but "0" is not the administrator.
bool IsAdminNumber(const QString& kh_no) { return kh_no.trimmed() == QStringLiteral("00"); }

bool Tkh_yhyinfo::isAdmin() const { return IsAdminNumber(kh_no); }

bool Tkh_yhyinfo::has(SingleRight r) const { return right(singleRightName(r)); }

// Changes only the field; the new hash reaches the database with the next Save.
void Tkh_yhyinfo::SetPassword(const QString& plain) { kh_ps = HashPassword(plain); }

bool Tkh_yhyinfo::CheckPassword(const QString& plain) const { return VerifyPassword(kh_ps.get(), plain); }

void Tkh_yhyinfo::CheckBeforeSave() {
    // The login list and the documents' makers show an operator by number and name: neither
    // may be blank.
    if (kh_no.get().trimmed().isEmpty()) Fail(emptyNumberText());
    if (kh_xm.get().trimmed().isEmpty()) Fail(emptyNameText());
    // A new record's loaded number is empty; bound as '' (not NULL) so that the comparison holds.
    const QString loadedNo = kh_no.loaded().isNull() ? QString("") : kh_no.loaded();
    RaiseIfExists(QStringLiteral("kh_yhyinfo"), QStringLiteral("kh_no = ? AND kh_no <> ?"),
                  {kh_no.get(), loadedNo}, duplicateNumberText());
}

void Tkh_yhyinfo::CheckAfterSave() {
    // The login, the makers of documents and the grid settings find an operator by his name,
    // so no two may share one. Counted after the write, so the row just saved is one of them.
    if (countWhere(QStringLiteral("kh_yhyinfo"), QStringLiteral("kh_xm = ?"), {kh_xm.get()}) > 1)
        Fail(duplicateNameText());
}

void Tkh_yhyinfo::CheckBeforeDelete() {
    // Tests the loaded number, not the current one, so typing another number over "00" does not
    // make the administrator deletable.
    if (state() == Loaded && IsAdminNumber(kh_no.loaded()))
        Fail(QStringLiteral("管理员不能删除"));
}

void Tkh_yhyinfo::AfterDelete() {
    // The operator's rights and authorisations go with him.
    db().exec(QStringLiteral("DELETE FROM SYS_CZYQXB WHERE ryid = ?"), {autoid.get()});
    db().exec(QStringLiteral("DELETE FROM SYS_JBXXSQ WHERE RYID = ?"), {autoid.get()});
}

Tkh_yhyinfo& g_czy() {
    if (!g_czyPtr) throw Error(QStringLiteral("尚未登录"));
    return *g_czyPtr;
}

bool hasGCzy() { return g_czyPtr != nullptr; }

// The operator installed before is destroyed here, so references obtained from g_czy() must not be
// kept across this call.
void setGCzy(std::unique_ptr<Tkh_yhyinfo> czy) { g_czyPtr = std::move(czy); }

} // namespace qmx
