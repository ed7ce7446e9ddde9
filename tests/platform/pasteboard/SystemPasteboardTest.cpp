/*
 * Checks SystemPasteboard against the real QGuiApplication clipboard, which the tests share, so
 * each one first puts the clipboard into the state it needs.
 */
#include "platform/pasteboard/SystemPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

const QString itemsType = QStringLiteral("com.vellumtide.manager.timeline-regions");

TEST(SystemPasteboard, RoundTripsDataUnderACustomType)
{
    SystemPasteboard pasteboard;
    // One MiB of x follows 15 bytes of JSON; the whole is no valid JSON, so it matches only if the
    // bytes pass through uninterpreted.
    const QByteArray payload = QByteArray("{\"contents\":{}}") + QByteArray(1 << 20, 'x');
    pasteboard.replaceContents(itemsType, payload);
    EXPECT_EQ(pasteboard.data(itemsType), payload);
    EXPECT_FALSE(pasteboard.data("text/plain").has_value());
}

TEST(SystemPasteboard, ReplacingClearsWhatAnotherProgramOffered)
{
    // No delete follows, because setMimeData hands ownership to the clipboard.
    auto* offered = new QMimeData;
    offered->setText("some text");
    offered->setData("application/x-other", "other");
    QGuiApplication::clipboard()->setMimeData(offered);

    SystemPasteboard pasteboard;
    EXPECT_EQ(pasteboard.data("text/plain"), QByteArray("some text"));
    EXPECT_FALSE(pasteboard.data(itemsType).has_value());

    pasteboard.replaceContents(itemsType, "{}");
    EXPECT_FALSE(pasteboard.data("text/plain").has_value());
    EXPECT_FALSE(pasteboard.data("application/x-other").has_value());
    // Comparing the whole format list also catches a leftover format that the two checks above do
    // not name.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{itemsType});
}

TEST(SystemPasteboard, AnEmptyClipboardHoldsNothing)
{
    QGuiApplication::clipboard()->clear();
    SystemPasteboard pasteboard;
    EXPECT_FALSE(pasteboard.data(itemsType).has_value());
}

} // namespace
