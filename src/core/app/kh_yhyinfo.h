// Operator record (业务员/操作员, kh_yhyinfo) with the rights loaded from SYS_CZYQXB, and the
// logged-in operator g_czy.
#pragma once
#include "records/tbase.h"
#include <QHash>
#include <array>
#include <memory>

namespace qmx {

// Right levels: each is folded from a (view, modify) pair of rights when the operator is
// loaded: 0 neither granted, 1 only the view right, 2 the modify right (view or not).
enum class Level : int {
    Goods,               // spzlck / spzlxg        物品资料
    Units,               // dwzlck / dwzlxg        单位资料
    Warehouses,          // ckzlck / ckzlxg        仓库资料
    BankAccounts,        // yhzlck / yhzlxg        银行资料
    CustomerPrices,      // khwjglck / khwjglxg    客户物价管理
    History,             // jylcck / jylcxg        经营历程
    OrderList,           // ddck / ddxg            订单查询
    Invoices,            // fpck / fpxg            发票查询
    PurchaseOrders,      // cgddck / cgddxg        采购订单
    PurchaseReceipts,    // cgrkck / cgrkxg        采购入库单
    PurchaseReturns,     // cgthck / cgthxg        采购退货单
    PurchaseInvoices,    // cgfpck / cgfpxg        采购发票
    SalesOrders,         // xsddck / xsddxg        销售订单
    SalesSlips,          // xsdck / xsdxg          销售单
    SalesReturns,        // xsthdck / xsthdxg      销售退货单
    SalesInvoices,       // xsfpck / xsfpxg        销售开票
    OtherReceipts,       // qtrkdcx / qtrkdxg      其他入库单
    OtherIssues,         // qtckdcx / qtckdxg      其他出库单
    LossReports,         // psck / psxg            报损单
    OverageReports,      // pyck / pyxg            报溢单
    Stocktake,           // pdck / pdxg            盘点单
    Requisitions,        // sclldcx / sclld        生产领料单
    OpeningBank,         // qcyhcx / qcyh          期初银行
    OpeningStock,        // qckcslcx / qckcsl      期初库存数量
    OpeningReceivables,  // qcysyfcx / qcysyf      期初应收应付
    InitialStock,        // cskcscx / cskcsxg      初始库存
    InitialBank,         // csyhcx / csyhxg        初始银行
    InitialReceivables,  // csysyfcx / csysyfxg    应收应付初始
    Departments,         // bmzlcx / bmzlxg        部门资料
    InOutTypes,          // crlxck / crlxxg        出入类型
    Currencies,          // bbzlck / bbzlxg        币别资料
    ValueLists,          // jbzlck / jbzlxg        基本资料
    StockLimits,         // kcsxck / kcsxxg        库存上下限
    DayEnd,              // xsrjck / xsrjxg        销售日结
};
constexpr int kLevelCount = int(Level::DayEnd) + 1;

// On/off rights, each required by the report it names.
enum class SingleRight : int {
    ddspcx,  // 销售订单查找 / 订单商品查找
    cgrkhzb, // 采购入库汇总表
    cgrkmxb, // 采购入库明细表
    xshzb,   // 销售汇总表
    xsmxb,   // 销售明细表
    xskphzb, // 销售开票汇总表
    yszkhzb, // 应收账款总账(销售单)
    yhxjzk,  // 银行现金账款
    wldzd,   // 销售对账单
    xnkczkb, // 虚拟库存状况表
    qlb,     // 缺料表
    jhfphzb, // 进项发票汇总表
};
constexpr int kSingleRightCount = int(SingleRight::jhfphzb) + 1;

struct LevelPair {
    Level level;
    const char* viewRight;
    const char* modifyRight;
};
// The pairs in the order of Level.
const std::array<LevelPair, kLevelCount>& levelPairs();
// Right name (qxmc) of a single right.
QString singleRightName(SingleRight r);
// Every right name the program reads; other names in SYS_CZYQXB are ignored.
const QStringList& knownRightNames();

// Operator number "00" is the administrator.
bool IsAdminNumber(const QString& kh_no);

class Tkh_yhyinfo : public Tbase {
public:
    explicit Tkh_yhyinfo(Tdm& db) : Tbase(db, "kh_yhyinfo", "autoid", KeyKind::Identity) {
        declareUnique("ix_kh_yhyinfo_kh_no", {"kh_no"}, duplicateNumberText());
        declareUnique("ix_kh_yhyinfo_kh_xm", {"kh_xm"}, duplicateNameText());
    }
    static QString duplicateNumberText() { return QStringLiteral("编号重复故不能保存!!!"); }
    static QString duplicateNameText() { return QStringLiteral("姓名重复故不能保存!!!"); }
    static QString emptyNumberText() { return QStringLiteral("员工编号不能为空"); }
    static QString emptyNameText() { return QStringLiteral("员工姓名不能为空"); }

    IntField autoid{this, "autoid"};
    TextField kh_no{this, "kh_no", "员工编号", chars(2)};     // "00" is the administrator
    TextField kh_xm{this, "kh_xm", "员工姓名", chars(10)};    // name: login list, makers of documents
    TextField kh_lxdw{this, "kh_lxdw", "联系电话", chars(20)};
    TextField kh_qy{this, "kh_qy", "区域", chars(10)};
    BoolField kh_isczy{this, "kh_isczy", "是否操作员"}; // may log in
    BoolField kh_isgly{this, "kh_isgly", "是否管理员"}; // orders the login list
    BoolField kh_iscx{this, "kh_iscx"};
    TextField kh_qx{this, "kh_qx", "权限", chars(10)};
    BoolField kh_jbxx{this, "kh_jbxx", "是否基本信息授权"}; // restricted to granted warehouses, goods, units

    enum class ReloadMode {
        FromDatabase,    // loads the row and rights again by the current key
        MarkNewIfMissing // an unfound record becomes a new one, keeping the values set on it
    };
    void Reload(ReloadMode mode);

    bool isAdmin() const;
    int level(Level l) const { return m_levels[size_t(l)]; }
    bool has(SingleRight r) const;
    // Flag of any known right by its name (false for unknown names).
    bool right(const QString& qxmc) const { return m_rights.value(qxmc, false); }
    bool param22() const { return m_param22; }
    bool param23() const { return m_param23; }

    // The stored password is a salted hash; an operator without one logs in with an empty
    // password. SetPassword stores the hash of the new password (empty clears it).
    void SetPassword(const QString& plain);
    bool CheckPassword(const QString& plain) const;
    bool hasPassword() const { return !kh_ps.get().isEmpty(); }

protected:
    // Reads parameters 22 and 23 and the operator's rights, and derives the levels, whenever a
    // row is loaded, so an operator is never loaded without his rights.
    void AfterLoad() override;
    void CheckBeforeSave() override;
    void CheckAfterSave() override;
    void CheckBeforeDelete() override;
    void AfterDelete() override;

    TextField kh_ps{this, "kh_ps", "密码", chars(255)}; // only through SetPassword / CheckPassword

private:
    void loadRights();
    QHash<QString, bool> m_rights;
    std::array<int, kLevelCount> m_levels{};
    bool m_param22 = false;
    bool m_param23 = false;
};

// The logged-in operator for the whole run. g_czy() raises qmx::Error when nobody is logged in.
Tkh_yhyinfo& g_czy();
bool hasGCzy();
// Installs (or with nullptr removes) the logged-in operator; the process keeps it.
void setGCzy(std::unique_ptr<Tkh_yhyinfo> czy);

} // namespace qmx
