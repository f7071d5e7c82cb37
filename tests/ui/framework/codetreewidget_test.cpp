// Category trees and keyed nodes on a QTreeWidget.
#include "framework/codetreewidget.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace qmx;

namespace {

// "caption(key)" with children in brackets, depth first.
QString shape(const QTreeWidgetItem* n) {
    QString s = NodeCaption(n) + "(" + NodeKey(n) + ")";
    // A leaf ends without brackets, so the deepest node reads 十字(000010000100001).
    if (n->childCount() == 0) return s;
    QStringList kids;
    for (int i = 0; i < n->childCount(); ++i) kids << shape(n->child(i));
    return s + "[" + kids.join(",") + "]";
}

class CodeTreeWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection is named, so query() can look it up again after this local handle is
        // gone.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "codetree");
        db.setDatabaseName(":memory:");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec("CREATE TABLE lb (bh VARCHAR(40), mc VARCHAR(40))");
        // The rows are not in code order. Sorting by bh puts a parent before its children, as
        // 00001 sorts before 0000100001 and that before 00002.
        for (auto [bh, mc] : {std::pair{"00001", "五金"}, {"0000100001", "螺丝"}, {"000010000100001", "十字"},
                              {"00002", "电料"}, {"0000200001", "电线"}, {"0000100002", "螺母"}})
            q.exec(QString("INSERT INTO lb VALUES ('%1', '%2')").arg(bh, mc));
    }
    // Qt wants no query still using a connection when it is removed. The tests' queries are
    // locals, so they have ended by now.
    void TearDown() override { QSqlDatabase::removeDatabase("codetree"); }
    QSqlQuery query(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database("codetree"));
        q.exec(sql);
        return q;
    }
};

} // namespace

TEST_F(CodeTreeWidgetTest, BuildsLevelsFromQueryAndFindsNodes) {
    QTreeWidget tree;
    {
        QSqlQuery q = query("SELECT bh, mc FROM lb ORDER BY bh");
        // Each 5 characters of a code make one level: 0000100001 hangs under 00001, and 00001
        // under the root 00000.
        QTreeWidgetItem* root = BuildCodeTree(&tree, q, 5, "00000", "物品分类");
        EXPECT_TRUE(root->isExpanded());
    }
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(shape(tree.topLevelItem(0)).toStdString(),
              "物品分类(00000)[五金(00001)[螺丝(0000100001)[十字(000010000100001)],螺母(0000100002)],"
              "电料(00002)[电线(0000200001)]]");

    QTreeWidgetItem* n = FindTreeNode(&tree, "0000200001");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(NodeCaption(n), "电线");
    EXPECT_EQ(NodeKey(n->parent()), "00002");
    // An unknown key gives a null pointer, so callers must check before using the node.
    EXPECT_EQ(FindTreeNode(&tree, "99999"), nullptr);

    // Without a current item the key is an empty string.
    EXPECT_EQ(SelectedNodeKey(&tree), "");
    tree.setCurrentItem(n);
    EXPECT_EQ(SelectedNodeKey(&tree), "0000200001");
}

TEST_F(CodeTreeWidgetTest, QueryAndSingleNodesAndFirstMatchInListOrder) {
    QTreeWidget tree;
    // A null parent makes the node a top-level one.
    QTreeWidgetItem* top = AddTreeNode(&tree, nullptr, "K", "客户");
    {
        QSqlQuery q = query("SELECT bh, mc FROM lb WHERE length(bh) = 5 ORDER BY bh");
        // The rows become direct children of the given node, in query order.
        AddQueryNodes(&tree, top, q);
    }
    // A key may occur twice in one tree. This one repeats the key of 五金 under K.
    AddTreeNode(&tree, nullptr, "00001", "重复键");
    EXPECT_EQ(shape(top).toStdString(), "客户(K)[五金(00001),电料(00002)]");
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    // The child of the first top-level node comes before the second top-level node.
    EXPECT_EQ(FindTreeNode(&tree, "00001")->parent(), top);
}
