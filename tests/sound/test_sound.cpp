// The notification sounds: never blocking, never a storm of warnings, and
// nothing at all for an unknown kind or a missing file.
#include "UnitSound.h"
#include "UnitUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

std::atomic<int> Warnings{0};

void CountWarnings(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++Warnings;
}

// A short silent WAV (8 kHz, 16-bit mono).
QByteArray SilentWav()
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
        Warnings = 0;
        Previous = qInstallMessageHandler(CountWarnings);
    }
    void TearDown() override
    {
        qInstallMessageHandler(Previous);
        if (!SoundDir.isEmpty())
            QDir(SoundDir).removeRecursively();
    }
    // Puts a sound file where the program looks first.
    void AddSoundFile(const char *name, const QByteArray &bytes)
    {
        SoundDir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sound"));
        QDir().mkpath(SoundDir);
        QFile file(QDir(SoundDir).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QtMessageHandler Previous = nullptr;
    QString SoundDir;
};

TEST_F(Sound, UnknownKindPlaysNothing)
{
    for (quint8 kind : {quint8(3), quint8(200), quint8(255)}) {
        PlayNotifySound(kind);
        EXPECT_EQ(NotifySoundEffect(kind), nullptr);
    }
    EXPECT_EQ(Warnings, 0);
}

TEST_F(Sound, MissingFilePlaysNothing)
{
    ASSERT_FALSE(QFileInfo::exists(NotifySoundFile(SoundReply)));
    PlayNotifySound(SoundReply);
    QCoreApplication::processEvents();
    EXPECT_EQ(NotifySoundEffect(SoundReply), nullptr);
    EXPECT_EQ(Warnings, 0);
}

// Whether or not the machine has an audio device, a burst of notices
// returns at once and prints at most a warning or two.
TEST_F(Sound, BurstNeverBlocksNorFloods)
{
    AddSoundFile("memo.wav", SilentWav());
    AddSoundFile("message.wav", QByteArray("not a wave file"));
    ASSERT_EQ(NotifySoundFile(SoundStatus), QDir(SoundDir).filePath(QStringLiteral("memo.wav")));

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 50; ++i) {
        PlayNotifySound(SoundStatus);
        PlayNotifySound(SoundMessage);
        QCoreApplication::processEvents();
    }
    EXPECT_LT(timer.elapsed(), 5000); // generous: each call returns at once
    EXPECT_LE(Warnings, 3);
    // One player per kind at most, reused.
    const QSoundEffect *first = NotifySoundEffect(SoundStatus);
    PlayNotifySound(SoundStatus);
    EXPECT_EQ(NotifySoundEffect(SoundStatus), first);
}

TEST_F(Sound, FromAnotherThread)
{
    AddSoundFile("reply.wav", SilentWav());
    QThread *thread = QThread::create([] { PlayNotifySound(SoundReply); });
    thread->start();
    ASSERT_TRUE(thread->wait(5000));
    delete thread;
    QCoreApplication::processEvents(); // the sound starts on this thread
    EXPECT_LE(Warnings, 3);
}

} // namespace
