#include "foundation/FileIO.h"
#include "foundation/Storage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Storage, NestedTreeRoundTripsThroughMemory) {
    CStoragePtr root = CStorage::fnCreateRoot();
    CStoragePtr sub, subsub;
    ASSERT_EQ(fnCreateStorage(root.get(), QStringLiteral("000"), sub), S_OK);
    ASSERT_EQ(fnCreateStorage(sub.get(), QStringLiteral("程式"), subsub), S_OK);
    ASSERT_EQ(subsub->fnWriteStream(QStringLiteral("Data"), QByteArray(5000, 'x')), S_OK);
    ASSERT_EQ(sub->fnWriteStream(QStringLiteral("Small"), QByteArray("abc")), S_OK);
    ASSERT_EQ(root->fnWriteStream(QStringLiteral("Empty"), QByteArray()), S_OK);
    QByteArray file;
    ASSERT_EQ(root->fnSaveToMemory(file), S_OK);
    EXPECT_TRUE(CStorage::fnIsCompoundFile(file));

    CStoragePtr back;
    ASSERT_EQ(CStorage::fnOpenMemory(file, back), S_OK);
    EXPECT_FALSE(back->fnIsWritable());
    CStoragePtr s1, s2;
    ASSERT_EQ(fnOpenStorage(back.get(), QStringLiteral("000"), s1), S_OK);
    ASSERT_EQ(fnOpenStorage(s1.get(), QStringLiteral("程式"), s2), S_OK);
    QByteArray data;
    ASSERT_EQ(s2->fnReadStream(QStringLiteral("Data"), data), S_OK);
    EXPECT_EQ(data, QByteArray(5000, 'x'));
    ASSERT_EQ(s1->fnReadStream(QStringLiteral("small"), data), S_OK);
    EXPECT_EQ(data, QByteArray("abc"));
    ASSERT_EQ(back->fnReadStream(QStringLiteral("Empty"), data), S_OK);
    EXPECT_TRUE(data.isEmpty());
    CStreamPtr w;
    EXPECT_EQ(fnCreateStream(back.get(), QStringLiteral("New"), w), STG_E_ACCESSDENIED);
}
