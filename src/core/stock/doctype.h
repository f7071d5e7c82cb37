// Document type codes (单据类型): the djlx of a document header and the sub_djlx of its lines.
#pragma once

namespace qmx {

// The underlying value is the code stored in the database. A code read from a row may be one
// that has no enumerator; functions that take a DocType handle such values.
enum class DocType : int {
    // Stock documents (dbjl, dbjlsub).
    OpeningStock = 0,     // 期初库存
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
    CustomerReceipt = 31, // 收款单 (sfd)
    SupplierPayment = 32, // 付款单 (sfd)
    Transfer = 33,        // 提现或转账 (QL_TXZZ)
    TransferOut = 91,     // 提现或转账的转出账户分录 (ZW_ZKJL)
    TransferIn = 92,      // 提现或转账的转入账户分录 (ZW_ZKJL)
};

// The code as stored and bound in SQL.
constexpr int docTypeCode(DocType t) { return static_cast<int>(t); }

} // namespace qmx
