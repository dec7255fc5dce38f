// Session end, kill and Ctrl+C reach the program as a Qt signal, and Qt's own
// texts come up in Japanese.
#include "signalwatcher.h"
#include "translations.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Each signal is raised in this process; the watcher's handler keeps the test alive and delivers
// the signal later through the event loop, which is why spy.wait is needed. The signal's argument
// is the signal number.
TEST(SignalWatcher, TermIntAndHupArriveOnTheEventLoop)
{
    SignalWatcher watcher;
    ASSERT_TRUE(watcher.isWatching());
    QSignalSpy spy(&watcher, &SignalWatcher::terminationRequested);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        spy.clear();
        ASSERT_EQ(std::raise(signalNumber), 0);   // handled: the test goes on
        ASSERT_TRUE(spy.wait(5000));
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy.first().first().toInt(), signalNumber);
    }
}

// The second watcher, made while the first exists, does not watch. Once both are destroyed,
// SIGTERM is back at SIG_DFL, so the handlers are removed together with the watcher.
TEST(SignalWatcher, OnlyOneWatchesAndTheHandlersGoWithIt)
{
    {
        SignalWatcher first;
        SignalWatcher second;
        EXPECT_TRUE(first.isWatching());
        EXPECT_FALSE(second.isWatching());
    }
    // Passing a null new action to sigaction only reads the current handler.
    struct sigaction now = {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(Translations, QtsOwnDialogsSpeakJapanese)
{
    // The translator is removed and deleted at the end, so later tests see Qt's English texts. The
    // font and colour dialog titles are only checked to differ from English, since their exact
    // Japanese wording is not fixed here.
    QTranslator *translator = installJapaneseTranslations(QCoreApplication::instance());
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    EXPECT_NE(QCoreApplication::translate("QFontDialog", "Select Font"), QStringLiteral("Select Font"));
    EXPECT_NE(QCoreApplication::translate("QColorDialog", "Select Color"), QStringLiteral("Select Color"));
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

} // namespace
