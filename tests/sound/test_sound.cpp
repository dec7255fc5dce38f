// The notification sounds: never blocking, never a storm of warnings, and
// nothing at all for an unknown kind or a missing file.
#include "notifysound.h"
#include "soundfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

std::atomic<int> warnings{0};

void countWarnings(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++warnings;
}

// A short silent WAV (8 kHz, 16-bit mono).
QByteArray silentWav()
{
    const quint32 samples = 800;
    const quint32 dataSize = samples * 2;
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&wav](quint16 v) {
        wav.append(char(v & 0xFF));
        wav.append(char(v >> 8));
    };
    wav.append("RIFF");
    u32(36 + dataSize);
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    wav.append("data");
    u32(dataSize);
    wav.append(QByteArray(int(dataSize), '\0'));
    return wav;
}

class Sound : public ::testing::Test {
protected:
    void SetUp() override
    {
        warnings = 0;
        Previous = qInstallMessageHandler(countWarnings);
    }
    void TearDown() override
    {
        qInstallMessageHandler(Previous);
        if (!soundDir.isEmpty())
            QDir(soundDir).removeRecursively();
    }
    // Puts a sound file where the program looks first.
    void addSoundFile(const char *name, const QByteArray &bytes)
    {
        soundDir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sound"));
        QDir().mkpath(soundDir);
        QFile file(QDir(soundDir).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QtMessageHandler Previous = nullptr;
    QString soundDir;
};

TEST_F(Sound, UnknownKindPlaysNothing)
{
    for (quint8 kind : {quint8(3), quint8(200), quint8(255)}) {
        playNotifySound(kind);
        EXPECT_EQ(notifySoundEffect(kind), nullptr);
    }
    EXPECT_EQ(warnings, 0);
}

TEST_F(Sound, MissingFilePlaysNothing)
{
    ASSERT_FALSE(QFileInfo::exists(notifySoundFile(SoundReply)));
    playNotifySound(SoundReply);
    QCoreApplication::processEvents();
    EXPECT_EQ(notifySoundEffect(SoundReply), nullptr);
    EXPECT_EQ(warnings, 0);
}

// Whether or not the machine has an audio device, a burst of notices
// returns at once and prints at most a warning or two.
TEST_F(Sound, BurstNeverBlocksNorFloods)
{
    addSoundFile("memo.wav", silentWav());
    addSoundFile("message.wav", QByteArray("not a wave file"));
    ASSERT_EQ(notifySoundFile(SoundStatus), QDir(soundDir).filePath(QStringLiteral("memo.wav")));

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 50; ++i) {
        playNotifySound(SoundStatus);
        playNotifySound(SoundMessage);
        QCoreApplication::processEvents();
    }
    EXPECT_LT(timer.elapsed(), 5000); // generous: each call returns at once
    EXPECT_LE(warnings, 3);
    // One player per kind at most, reused.
    const QSoundEffect *first = notifySoundEffect(SoundStatus);
    playNotifySound(SoundStatus);
    EXPECT_EQ(notifySoundEffect(SoundStatus), first);
}

TEST_F(Sound, FromAnotherThread)
{
    addSoundFile("reply.wav", silentWav());
    QThread *thread = QThread::create([] { playNotifySound(SoundReply); });
    thread->start();
    ASSERT_TRUE(thread->wait(5000));
    delete thread;
    QCoreApplication::processEvents(); // the sound starts on this thread
    EXPECT_LE(warnings, 3);
}

} // namespace
