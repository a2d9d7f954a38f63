#pragma once

// What the ladder dialog tests share: the pictures they save and the controls they find by id.

#include <QAbstractButton>
#include <QDir>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Saves the widget's picture under the build folder's test artefacts.
inline void fnLdShot(QWidget* w, const QString& name) {
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/ladder_dialogs");
    QDir().mkpath(folder);
    EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
        << name.toStdString();
}

// The child control with the id; a failure when there is none.
template <typename T> T* fnLdChild(QWidget* w, const char* id) {
    T* c = w ? w->findChild<T*>(QString::fromLatin1(id)) : nullptr;
    EXPECT_NE(c, nullptr) << id;
    return c;
}

inline void fnLdClick(QWidget* w, const char* id) {
    if (auto* b = fnLdChild<QAbstractButton>(w, id))
        QTest::mouseClick(b, Qt::LeftButton);
}
