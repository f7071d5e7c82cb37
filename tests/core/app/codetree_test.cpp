// Category tree layout from five-digit code levels.
#include "app/codetree.h"
#include <gtest/gtest.h>

using namespace qmx;

namespace {

// "key<parentKey" for every node but the root, in node order.
QStringList edges(const QVector<CodeTreeNode>& nodes) {
    QStringList out;
    for (int i = 1; i < nodes.size(); ++i) out << nodes[i].key + "<" + nodes[nodes[i].parent].key;
    return out;
}

} // namespace

TEST(CodeTree, LevelsHangUnderTheLatestNodeOfTheLevelAbove) {
    const QList<CodeTreeRow> rows{
        {"00001", "五金"},
        {"0000100001", "螺丝"},
        {"000010000100001", "十字螺丝"},
        {"0000100002", "螺母"},
        {"00002 ", "电料"}, // blank-padded code, as char columns give it
        {"0000200001", "电线"},
    };
    const auto nodes = LayOutCodeTree(rows, 5, "00000", "物品分类");
    ASSERT_EQ(nodes.size(), 7);
    EXPECT_EQ(nodes[0].key, "00000");
    EXPECT_EQ(nodes[0].caption, "物品分类");
    EXPECT_EQ(nodes[0].parent, -1);
    EXPECT_EQ(edges(nodes), (QStringList{"00001<00000", "0000100001<00001", "000010000100001<0000100001",
                                         "0000100002<00001", "00002<00000", "0000200001<00002"}));
    EXPECT_EQ(nodes[3].level, 3);
    EXPECT_EQ(nodes[3].caption, "十字螺丝");
}

TEST(CodeTree, SevenLevelsDeepAndOtherLengthsLeftOut) {
    QList<CodeTreeRow> rows;
    QString code;
    for (int level = 1; level <= 8; ++level) {
        code += QString("%1").arg(level, 5, 10, QChar('0'));
        rows.append(CodeTreeRow{code, QString("L%1").arg(level)});
    }
    rows.append(CodeTreeRow{"123", "short"});
    rows.append(CodeTreeRow{"", "empty"});
    rows.append(CodeTreeRow{"000010", "six digits"});
    const auto nodes = LayOutCodeTree(rows, 5, "root", "全部");
    ASSERT_EQ(nodes.size(), 8); // root + seven levels; the eighth and the odd lengths are dropped
    for (int i = 1; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].level, i);
        EXPECT_EQ(nodes[i].parent, i - 1);
    }
}

TEST(CodeTree, MissingParentLevelHangsUnderNearestOpenNode) {
    // 00002's level-2 child is missing, so its grandchild must not land under 00001's child.
    const QList<CodeTreeRow> rows{
        {"00001", "a"}, {"0000100001", "a1"}, {"00002", "b"}, {"000020000100001", "b11"},
    };
    const auto nodes = LayOutCodeTree(rows, 5, "00000", "root");
    EXPECT_EQ(edges(nodes), (QStringList{"00001<00000", "0000100001<00001", "00002<00000",
                                         "000020000100001<00002"}));
}
