// Document opener registry: types, view mode, the requisition and sales-slip rights.
#include "app/opendocument.h"
#include "operators_support.h"

using namespace qmx;
using namespace qmx::test;

namespace {

// Records what OpenDocument and OpenSalesSlipView pass to registered openers, and checks what
// operators without the right are told. The registry outlives a single test while the recording
// openers capture the fixture, so TearDown replaces them with empty ones. Tests log an operator in
// before opening anything, because the rights come from the session.
class OpenDocumentTest : public OperatorTest {
protected:
    void TearDown() override {
        for (DocType t : {DocType::PurchaseReceipt, DocType::SalesSlip, DocType::OtherIssue, DocType::Requisition})
            RegisterDocumentOpener(t, {});
        // The viewer registered by the sales-slip test captures a local vector that no longer
        // exists at this point, so it must not stay registered.
        RegisterSalesSlipViewer({});
        OperatorTest::TearDown();
    }
    struct Call { DocType type; qint64 key; bool viewOnly; };
    std::vector<Call> calls;
    void registerRecording(DocType type, bool result) {
        RegisterDocumentOpener(type, [this, type, result](qint64 key, bool viewOnly) {
            calls.push_back({type, key, viewOnly});
            return result;
        });
    }
};

TEST_F(OpenDocumentTest, OpensRegisteredTypesWithTheirMode) {
    loginAs(addOperator(db(), "01", "甲"));
    registerRecording(DocType::PurchaseReceipt, true);
    registerRecording(DocType::SalesSlip, true);
    registerRecording(DocType::OtherIssue, false);

    // The mode text decides viewOnly: "查看" arrives as true, the empty text in the next call as
    // false.
    EXPECT_TRUE(OpenDocument(session(), DocType::PurchaseReceipt, 5, "查看"));
    EXPECT_FALSE(OpenDocument(session(), DocType::OtherIssue, 6, ""));
    EXPECT_FALSE(OpenDocument(session(), DocType::SalesSlip, 7, "查看")); // stays in its tab: never OK
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].key, 5);
    EXPECT_TRUE(calls[0].viewOnly);
    EXPECT_FALSE(calls[1].viewOnly);
    EXPECT_EQ(calls[2].type, DocType::SalesSlip);
    EXPECT_TRUE(calls[2].viewOnly);
    EXPECT_TRUE(test::prompter().shown.empty());

    // Types without a window (a code read from a row may have no name) do nothing; a listed
    // type whose window is not there yet says so.
    EXPECT_FALSE(OpenDocument(session(), DocType::CostAdjustment, 1, "查看"));
    EXPECT_FALSE(OpenDocument(session(), DocType(14), 1, "查看"));
    EXPECT_TRUE(test::prompter().shown.empty());
    EXPECT_FALSE(OpenDocument(session(), DocType::SupplierPayment, 1, "查看"));
    EXPECT_EQ(test::prompter().last(), "该单据的窗口尚未提供");
    // Still three: none of the refused types reached an opener.
    EXPECT_EQ(calls.size(), 3u);
    // Opening this type is silently ignored, but registering an opener for it throws.
    EXPECT_THROW(RegisterDocumentOpener(DocType(14), [](qint64, bool) { return true; }), Error);
}

TEST_F(OpenDocumentTest, RequisitionNeedsItsLevel) {
    registerRecording(DocType::Requisition, true);
    loginAs(addOperator(db(), "01", "甲"));
    EXPECT_FALSE(OpenDocument(session(), DocType::Requisition, 3, ""));
    EXPECT_EQ(test::prompter().last(), "无此权限!!!");
    EXPECT_TRUE(calls.empty());

    loginAs(addOperator(db(), "02", "乙", {"sclldcx"}));
    EXPECT_TRUE(OpenDocument(session(), DocType::Requisition, 3, ""));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(OpenDocumentTest, SalesSlipViewNeedsItsLevel) {
    std::vector<qint64> opened;
    RegisterSalesSlipViewer([&](qint64 key) { opened.push_back(key); return true; });
    // The right xsddck alone does not open the view; xsdxg, granted to the second operator, does.
    loginAs(addOperator(db(), "01", "甲", {"xsddck"}));
    EXPECT_FALSE(OpenSalesSlipView(session(), 9));
    EXPECT_EQ(test::prompter().last(), "无此权限");
    EXPECT_TRUE(opened.empty());

    loginAs(addOperator(db(), "02", "乙", {"xsdxg"}));
    EXPECT_TRUE(OpenSalesSlipView(session(), 9));
    EXPECT_EQ(opened, std::vector<qint64>{9});
}

} // namespace
