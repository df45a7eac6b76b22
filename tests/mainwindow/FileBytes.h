#pragma once
// A whole file's bytes, read or written by a test, failing the test when the
// file cannot be opened.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray ReadBytes(const QString& FileName)
{
    QFile File(FileName);
    EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << FileName.toStdString();
    return File.readAll();
}

inline void WriteBytes(const QString& FileName, const QByteArray& Bytes)
{
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly)) << FileName.toStdString();
    ASSERT_EQ(File.write(Bytes), Bytes.size());
}
