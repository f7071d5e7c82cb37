// The document type profile: what the posting and the reports read of each type.
#include "stock/doctype.h"
#include <gtest/gtest.h>

namespace qmx {
namespace {

TEST(DocTypeProfileTest, FactsOfTheTypesThePostingReads) {
    struct Case {
        int code;
        int sign;
        const char* ledgerText;
        const char* unitType;
        const char* ledgerColumn;
        Journal journal;
        OrderEffect order;
    };
    const Case cases[] = {
        {11, 1, "入库单", "G", "JSJE", Journal::Purchase, OrderEffect::Receives},
        {12, -1, "采购退货单", "G", "ZJJE", Journal::Purchase, OrderEffect::None},
        {13, 1, "其他入库单", "", "", Journal::None, OrderEffect::None},
        {21, -1, "销售单", "K", "ZJJE", Journal::Sales, OrderEffect::Delivers},
        {22, 1, "销售退货单", "K", "JSJE", Journal::Sales, OrderEffect::Returns},
        {23, -1, "其他出库单", "", "", Journal::None, OrderEffect::None},
        {61, -1, "报损单", "", "", Journal::None, OrderEffect::None},
        {62, 1, "报溢单", "", "", Journal::None, OrderEffect::None},
        {0, 1, "0", "", "", Journal::None, OrderEffect::None},
        {1, 0, "1", "K", "", Journal::None, OrderEffect::None},
        {2, 0, "2", "G", "", Journal::None, OrderEffect::None},
    };
    for (const Case& c : cases) {
        const DocTypeProfile* p = findDocType(c.code);
        ASSERT_NE(p, nullptr) << c.code;
        EXPECT_EQ(docTypeSign(c.code), c.sign) << c.code;
        EXPECT_EQ(ledgerTypeText(c.code), QString::fromUtf8(c.ledgerText)) << c.code;
        EXPECT_EQ(p->unitType(), QString::fromUtf8(c.unitType)) << c.code;
        EXPECT_EQ(p->ledgerColumn(), QString::fromUtf8(c.ledgerColumn)) << c.code;
        EXPECT_EQ(p->journal, c.journal) << c.code;
        EXPECT_EQ(p->orderEffect, c.order) << c.code;
    }
    // A code no type has: no profile, no sign, shown as its number.
    EXPECT_EQ(findDocType(77), nullptr);
    EXPECT_EQ(docTypeSign(77), 0);
    EXPECT_EQ(ledgerTypeText(77), "77");
}

TEST(DocTypeProfileTest, EveryEnumeratorHasOneProfileAndDocumentsDueToAUnitName) {
    QList<int> codes;
    for (const DocTypeProfile& p : docTypeProfiles()) {
        EXPECT_FALSE(codes.contains(p.code())) << p.code();
        codes << p.code();
        // A document whose amount goes to a unit's ledger is made out to a unit.
        if (p.ledgerSide != LedgerSide::None) EXPECT_NE(p.unitSide, UnitSide::None) << p.code();
    }
    EXPECT_EQ(&docTypeProfile(DocType::Requisition), findDocType(188));
}

TEST(DocTypeProfileTest, CodesAreBoundNeverPasted) {
    QVariantList params{QStringLiteral("first")};
    const QList<int> orders = docTypeCodes([](const DocTypeProfile& p) { return p.family == TableFamily::Order; });
    EXPECT_EQ(bindCodes(orders, params), "?, ?");
    EXPECT_EQ(params, (QVariantList{QStringLiteral("first"), 1, 2}));
    // No code at all matches nothing instead of making "IN ()", which neither backend parses.
    EXPECT_EQ(bindCodes({}, params), "NULL");
    EXPECT_EQ(params.size(), 3);
}

} // namespace
} // namespace qmx
