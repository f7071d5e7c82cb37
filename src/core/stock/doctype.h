// Document type codes (单据类型) and the profile of each type: table family, names, line sign,
// unit side, ledger side, journal, order effect, number series and right pair.
#pragma once
#include "app/kh_yhyinfo.h"
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace qmx {

// The underlying value is the code stored in the database. A code read from a row may be one
// that has no enumerator; functions that take a DocType handle such values.
enum class DocType : int {
    // Stock documents (dbjl, dbjlsub).
    OpeningStock = 0,     // 期初库存; also the opening entries (期初) of the unit ledger
    PurchaseReceipt = 11, // 采购入库单
    PurchaseReturn = 12,  // 采购退货单
    OtherReceipt = 13,    // 其他入库单
    SalesSlip = 21,       // 销售出库单
    SalesReturn = 22,     // 销售退货单
    OtherIssue = 23,      // 其他出库单
    ProductionPlan = 41,  // 生产计划单
    LossReport = 61,      // 报损单
    OverageReport = 62,   // 报溢单
    CostAdjustment = 63,  // 成本调整单
    Requisition = 188,    // 生产领料单

    // Documents of other tables that the same lists and openers mix with stock documents.
    SalesOrder = 1,       // 销售订单 (XS_DD)
    PurchaseOrder = 2,    // 采购订单 (XS_DD)
    Quotation = 3,        // 报价单 (pjd)
    CustomerReceipt = 31, // 收款单 (sfd)
    SupplierPayment = 32, // 付款单 (sfd)
    Transfer = 33,        // 提现或转账 (QL_TXZZ)
    TransferOut = 91,     // 提现或转账的转出账户分录 (ZW_ZKJL)
    TransferIn = 92,      // 提现或转账的转入账户分录 (ZW_ZKJL)
};

// The code as stored and bound in SQL.
constexpr int docTypeCode(DocType t) { return static_cast<int>(t); }

// The tables a document type's header and lines live in.
enum class TableFamily { Stock, Order, Quotation, Payment, Transfer, AccountEntry };
// Which units a document of the type is made out to (dw_lx "K" customers, "G" suppliers).
enum class UnitSide { None, Customer, Supplier };
// The column of the unit ledger (ZW_ZWJL) an audited document's amount due goes to.
enum class LedgerSide { None, ZJJE, JSJE };
// The journal (CW_JCJL sales, CW_JCJL1 purchases) a posted line writes.
enum class Journal { None, Sales, Purchase };
// The cost of a stock line: as given (purchases, opening stock), taken from the stock at the
// posting moment, or taken and also the line's price (other receipts and issues).
enum class LineCost { Given, Taken, Valued };
// What a line made against an order line does to it.
enum class OrderEffect { None, Delivers, Returns, Receives };

struct DocTypeProfile {
    DocType type;
    TableFamily family;
    const char* name;          // the document's name (djmc)
    const char* ledgerCaption; // its name in the stock ledger reports; empty: the code
    int sign;                  // stock lines: +1 into stock, -1 out, 0 none
    UnitSide unitSide;
    LedgerSide ledgerSide;
    Journal journal;
    OrderEffect orderEffect;
    const char* series;        // number series (counter kind); empty: none
    std::optional<Level> level; // the right pair (view / modify)
    bool openable;             // a document list or ledger can open it in its window
    bool keepsVirtualStock = false; // its lines may have virtual stock rows (JC_XNKCS)
    LineCost lineCost = LineCost::Given;

    int code() const { return docTypeCode(type); }
    QString caption() const { return QString::fromUtf8(name); }
    // The unit type code of unitSide ("K", "G"); empty for none.
    QString unitType() const;
    // The unit ledger column name of ledgerSide; empty for none.
    QString ledgerColumn() const;
    bool posts() const { return sign != 0; }
};

// The profile of a code; nullptr for a code no type has.
const DocTypeProfile* findDocType(int code);
// The profile of a type (every enumerator has one).
const DocTypeProfile& docTypeProfile(DocType t);
// Every profile, in code order.
const QList<DocTypeProfile>& docTypeProfiles();
// Codes of the types matching a test, in code order: for SQL "IN" lists of bound codes.
QList<int> docTypeCodes(const std::function<bool(const DocTypeProfile&)>& test);
// "?, ?, ?" for the codes, appending them to params; "NULL" when there are none (matches nothing).
QString bindCodes(const QList<int>& codes, QVariantList& params);
// The ledger caption of a code (the code itself when the type has none).
QString ledgerTypeText(int code);
// The line sign of a code (0 for an unknown code).
int docTypeSign(int code);

} // namespace qmx
