// The download tool's rules without a window: the port filter, the image loader with its texts,
// writing an image into a simulated drive and reading one back into a new image.
#include "toolkit/core/tests/ToolkitTestSupport.h"

#include "taskmgr/tests/ImageSample.h"

#include "foundation/FileContainer.h"
#include "foundation/SafeFile.h"
#include "link/DriveCmdSet.h"
#include "link/DriveCodes.h"
#include "link/HCT_COMM.h"
#include "link/tests/BusyBurnDrives.h"

#include <QFile>

#include <algorithm>
#include <functional>

namespace {

CDevInfo fnIdentity(int model) {
    CDevInfo id;
    id.fnSetModel(model);
    return id;
}

QByteArray fnReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool fnWriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An image of every part but the parameters, for a model, saved to path.
void fnSaveSampleImage(const QString& path, int model, const QString& key = QString(),
                       CParaMgr* pParas = nullptr) {
    CParaMgr none;
    CCfgExchange image;
    sample::fnFillImage(image);
    image.m_strPartNo = QStringLiteral("PN-0815");
    image.m_strMachineKey = key;
    image.m_bHasParas = pParas ? 1 : 0;
    image.fnSetSources(nullptr, nullptr, nullptr, pParas ? pParas : &none);
    QString why;
    ASSERT_TRUE(fnSaveImageFile(image, path, fnIdentity(model), &why)) << why.toStdString();
}

// A copy of an image file with one of its streams changed, as a disk or a hand may leave it.
void fnChangeStream(const QString& from, const QString& to, const QString& stream,
                    const std::function<void(QByteArray&)>& change) {
    QByteArray compound;
    ASSERT_EQ(fnReadContainerFile(from, FK_IMAGE, compound), CR_OK);
    CStoragePtr root;
    ASSERT_EQ(CStorage::fnOpenMemory(compound, root, STGM_OPEN_READ), S_OK);
    CStoragePtr copy = CStorage::fnCreateRoot();
    for (const CStorageChild& c : root->fnListChildren()) {
        QByteArray content;
        ASSERT_EQ(root->fnReadStream(c.strName, content), S_OK);
        if (c.strName == stream)
            change(content);
        ASSERT_EQ(copy->fnWriteStream(c.strName, content), S_OK);
    }
    ASSERT_EQ(fnSaveStorageFile(to, FK_IMAGE, *copy), CR_OK);
}

} // namespace

// --- the port list ----------------------------------------------------------------------------

TEST(ToolkitPorts, APortPassesTheFilterOfItsModelOnly) {
    const struct {
        const char* name;
        int model;
        bool passes;
    } cases[] = {
        {"Silicon Labs CP210x UART Bridge", 0, true},
        {"silicon labs cp210x", 2, true},
        {"Silicon Labs CP210x UART Bridge", 1, false},
        {"VRKA-Q7 Servo", 1, true},
        {"vrka-q7", 1, true},
        {"VRKA-Q7 Servo", 0, false},
        {"FTDI FT232R", 0, false},
        {"", 0, false},
        {"Silicon Labs CP210x UART Bridge", -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnToolkitPortPasses(QString::fromLatin1(c.name), fnIdentity(c.model)), c.passes)
            << c.name << " model " << c.model;
    stToolkitPort port;
    port.nPort = 7;
    port.strName = QStringLiteral("Silicon Labs");
    EXPECT_EQ(fnToolkitPortText(port), QStringLiteral("Port 7:'Silicon Labs'"));
}

// Every port of the machine is listed, whatever its adapter: those with a stable name first,
// the adapters of the image's model marked; the stored port, else the first adapter is selected.
TEST_F(ToolkitTest, ThePortListHoldsEveryPortAndMarksTheAdaptersOfTheImageModel) {
    CCfgExchange image;
    CToolkitModel model(image);
    m_ports.fnAdd(QStringLiteral("/nonexistent/ttyUSB7"), QStringLiteral("FTDI FT232R"));
    m_ports.fnAdd(QStringLiteral("/nonexistent/ttyUSB8"), QStringLiteral("Silicon Labs CP210x"));
    m_ports.m_ports << stSystemPort{QStringLiteral("/nonexistent/ttyACM0"),
                                    QStringLiteral("/nonexistent/by-id/usb-VRKA-Q7_Servo-if00"),
                                    QStringLiteral("VRKA-Q7 Servo")};
    m_ports.fnAdd(QStringLiteral("/nonexistent/pts-7"), QString());

    CToolkitProfile().setValue(QStringLiteral("CHCT_COMM/ComPortSel"), 99);
    model.fnBuildPortList(m_ports);
    ASSERT_EQ(model.fnGetPorts().size(), 4);
    QStringList names;
    for (const stToolkitPort& p : model.fnGetPorts())
        names << (p.strName.isEmpty() ? p.strPath : p.strName) +
                     (p.bAdapter ? QStringLiteral("*") : QString());
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("VRKA-Q7 Servo"), QStringLiteral("FTDI FT232R"),
                           QStringLiteral("Silicon Labs CP210x*"), QStringLiteral("/nonexistent/pts-7")}));
    // The stored port is absent: the first adapter of the model is selected.
    EXPECT_EQ(model.fnGetSelectedIndex(), 2);
    EXPECT_EQ(
        fnToolkitPortText(model.fnGetPorts()[2]),
        QStringLiteral("Port %1:'Silicon Labs CP210x' - drive adapter").arg(model.fnGetPorts()[2].nPort));
    EXPECT_EQ(fnToolkitPortText(model.fnGetPorts()[3]),
              QStringLiteral("Port %1:'/nonexistent/pts-7'").arg(model.fnGetPorts()[3].nPort));

    // The chosen port is kept and selected the next time.
    model.fnSelectPort(1);
    EXPECT_EQ(CToolkitProfile().value(QStringLiteral("CHCT_COMM/ComPortSel")).toInt(),
              model.fnGetPorts()[1].nPort);
    model.fnBuildPortList(m_ports);
    EXPECT_EQ(model.fnGetSelectedIndex(), 1);

    // A Q7 image marks the Q7 adapter instead.
    const QString q7 = fnPath(QStringLiteral("q7.zq2"));
    fnSaveSampleImage(q7, 1);
    ASSERT_TRUE(model.fnLoadImage(q7));
    EXPECT_TRUE(model.fnPortFilterChanged());
    model.fnBuildPortList(m_ports);
    EXPECT_FALSE(model.fnPortFilterChanged());
    ASSERT_EQ(model.fnGetPorts().size(), 4);
    EXPECT_TRUE(model.fnGetPorts()[0].bAdapter);
    EXPECT_FALSE(model.fnGetPorts()[2].bAdapter);

    // No port at all: Online says so in the log.
    CRecordingWindow window;
    model.fnSetUi(&window);
    m_ports.m_ports.clear();
    model.fnBuildPortList(m_ports);
    EXPECT_TRUE(model.fnGetPorts().isEmpty());
    EXPECT_FALSE(model.fnOnlineAction(QStringLiteral("1")));
    EXPECT_EQ(window.m_log.m_lines,
              QStringList{QStringLiteral(
                  "No serial port found: connect the drive's adapter or type the path of its port.")});
    EXPECT_TRUE(m_ui.m_messages.isEmpty());
}

// A drive on an adapter of another name, and one on a path the user typed, are reached; a port
// that cannot be opened says why.
TEST_F(ToolkitTest, ADriveOnAnyPortOrATypedPathIsReachedAndAFailedOpenSaysWhy) {
    CPeerProcess sim;
    ASSERT_TRUE(sim.fnStartSim({QStringLiteral("--model"), QStringLiteral("K-T")}));
    {
        CCfgExchange image;
        CToolkitModel model(image);
        m_ports.fnAdd(sim.fnPath(), QStringLiteral("FTDI FT232R USB UART"));
        model.fnBuildPortList(m_ports);
        ASSERT_EQ(model.fnGetPorts().size(), 1);
        EXPECT_TRUE(model.fnOnlineAction(QStringLiteral("1")));
        model.fnGoOffline();
    }
    {
        CCfgExchange image;
        CToolkitModel model(image);
        CRecordingWindow window;
        model.fnSetUi(&window);
        m_ports.m_ports.clear();
        model.fnBuildPortList(m_ports);
        ASSERT_TRUE(model.fnSelectPath(sim.fnPath()));
        EXPECT_EQ(model.fnGetPorts().at(model.fnGetSelectedIndex()).strPath, sim.fnPath());
        EXPECT_TRUE(model.fnOnlineAction(QStringLiteral("1")))
            << window.m_log.m_lines.join(QLatin1Char('|')).toStdString();
        model.fnGoOffline();

        const QString missing = fnPath(QStringLiteral("no-such-port"));
        ASSERT_TRUE(model.fnSelectPath(missing));
        window.m_log.fnClearLog();
        EXPECT_FALSE(model.fnOnlineAction(QStringLiteral("1")));
        ASSERT_EQ(window.m_log.m_lines.size(), 1);
        EXPECT_TRUE(
            window.m_log.m_lines[0].endsWith(QStringLiteral("the path %1 does not exist.").arg(missing)))
            << window.m_log.m_lines[0].toStdString();

        // A path that is there but no port: a folder cannot be opened for reading and writing.
        const QString locked = m_dir.path();
        ASSERT_TRUE(model.fnSelectPath(locked));
        window.m_log.fnClearLog();
        EXPECT_FALSE(model.fnOnlineAction(QStringLiteral("1")));
        ASSERT_EQ(window.m_log.m_lines.size(), 1);
        EXPECT_TRUE(window.m_log.m_lines[0].contains(QStringLiteral("cannot be opened")))
            << window.m_log.m_lines[0].toStdString();
    }
}

// --- the image loader -------------------------------------------------------------------------

TEST_F(ToolkitTest, TheImageLoaderRefusesWhatIsNoImageOfThisToolWithItsText) {
    const QString good = fnPath(QStringLiteral("good.zq2"));
    fnSaveSampleImage(good, 0);
    const QByteArray bytes = fnReadAll(good);
    auto variant = [&](const char* name, const std::function<QByteArray()>& make) {
        const QString path = fnPath(QString::fromLatin1(name));
        EXPECT_TRUE(fnWriteAll(path, make()));
        return path;
    };
    // Another kind: a POU file's block in front of the same compound file.
    QByteArray compound;
    ASSERT_EQ(fnReadContainerFile(good, FK_IMAGE, compound), CR_OK);
    const QString otherKind = fnPath(QStringLiteral("pou.zq2"));
    ASSERT_EQ(fnWriteContainerFile(otherKind, FK_POU, compound), CR_OK);

    // A program word changed on the disk after the image was written: its checksum says so.
    const QString changed = fnPath(QStringLiteral("changed.zq2"));
    {
        CStoragePtr root;
        ASSERT_EQ(CStorage::fnOpenMemory(compound, root, STGM_OPEN_READ), S_OK);
        CStoragePtr copy = CStorage::fnCreateRoot();
        for (const CStorageChild& c : root->fnListChildren()) {
            QByteArray content;
            ASSERT_EQ(root->fnReadStream(c.strName, content), S_OK);
            if (c.strName == QLatin1String("P"))
                content[6] = static_cast<char>(content[6] ^ 0x01);
            ASSERT_EQ(copy->fnWriteStream(c.strName, content), S_OK);
        }
        ASSERT_EQ(fnSaveStorageFile(changed, FK_IMAGE, *copy), CR_OK);
    }

    const struct {
        const char* name;
        QString path;
        QString message; // empty: refused without a message
    } cases[] = {
        {"another kind", otherKind, QStringLiteral("ID is not match")},
        {"a program changed on the disk", changed,
         QStringLiteral("Fail!\n\nThe image's program words do not match its checksum")},
        {"a short file", variant("short.zq2", [&] { return bytes.left(9); }),
         QStringLiteral("The Content is error")},
        {"a damaged block",
         variant("crc.zq2",
                 [&] {
                     QByteArray b = bytes;
                     b[5] = static_cast<char>(b[5] ^ 1);
                     return b;
                 }),
         QStringLiteral("CRC error")},
        {"a missing file", fnPath(QStringLiteral("none.zq2")), QString()},
        {"a truncated image", variant("truncated.zq2", [&] { return bytes.left(bytes.size() * 2 / 3); }),
         QStringLiteral("The image file is damaged or incomplete:")},
        {"no compound file in a sound block",
         variant("garbage.zq2",
                 [&] {
                     QByteArray b = fnMakeContainerBlock(FK_IMAGE, false);
                     QByteArray body(600, 'x');
                     fnXORBuffer(body);
                     return b + body;
                 }),
         QStringLiteral("The image file is damaged or incomplete:")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.m_messages.clear();
        CCfgExchange image;
        CToolkitModel model(image);
        CRecordingWindow window;
        model.fnSetUi(&window);
        model.fnImagePathChanged(c.path);
        EXPECT_FALSE(model.fnIsImageLoaded());
        // A refusal says why; the message names the reader's reason after its first words.
        if (c.message.isEmpty()) {
            EXPECT_EQ(m_ui.m_messages, QStringList());
        } else {
            ASSERT_EQ(m_ui.m_messages.size(), 1);
            EXPECT_TRUE(m_ui.m_messages[0].startsWith(c.message)) << m_ui.m_messages[0].toStdString();
        }
        // Nothing of the file was taken: the start identity, no part to choose.
        EXPECT_EQ(model.fnGetImageIdentity().fnGetModelIndex(), 0);
        EXPECT_EQ(model.fnGetEnabledParts(), stToolkitParts());
        EXPECT_FALSE(image.m_bReady);
        EXPECT_TRUE(window.m_log.m_lines.isEmpty());
    }

    // A refused file after a good one: the good one's part number goes with it, and nothing of
    // it is chosen for a write.
    m_ui.m_messages.clear();
    CCfgExchange image;
    CToolkitModel model(image);
    model.fnImagePathChanged(good);
    ASSERT_TRUE(model.fnIsImageLoaded());
    EXPECT_EQ(model.fnGetPartNumberText(), QStringLiteral("PN-0815"));
    model.fnImagePathChanged(variant("cut.zq2", [&] { return bytes.left(bytes.size() / 2); }));
    EXPECT_EQ(m_ui.m_messages.size(), 1);
    EXPECT_EQ(model.fnGetPartNumberText(), QString());
    EXPECT_EQ(model.fnGetCheckedParts(), stToolkitParts());
}

TEST_F(ToolkitTest, ALoadedImageShowsItsPartNumberItsKeyHiddenAndItsParts) {
    const struct {
        const char* key;
        const char* text;
    } cases[] = {{"", "PN-0815"}, {"K123", "PN-0815 (Machine key=xxxx)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString path = fnPath(QStringLiteral("image.zq2"));
        fnSaveSampleImage(path, 2, QString::fromLatin1(c.key));
        CCfgExchange image;
        CToolkitModel model(image);
        CRecordingWindow window;
        model.fnSetUi(&window);
        model.fnImagePathChanged(path);
        ASSERT_TRUE(model.fnIsImageLoaded()) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(model.fnGetPartNumberText(), QString::fromLatin1(c.text));
        EXPECT_EQ(model.fnGetImageIdentity().fnGetModelIndex(), 2);
        EXPECT_EQ(model.fnGetTransferMode(), 2);
        EXPECT_TRUE(image.m_bReady);
        const stToolkitParts parts{true, true, true, false};
        EXPECT_EQ(model.fnGetEnabledParts(), parts);
        EXPECT_EQ(model.fnGetCheckedParts(), parts);
        EXPECT_EQ(window.m_log.m_lines, QStringList{QStringLiteral("Load %1 ...finished!").arg(path)});
    }
}

// --- writing an image into a drive ------------------------------------------------------------

// An image of every part, its parameters those of a drive of the model, saved to path.
class ToolkitWriteTest : public ToolkitTest {
protected:
    void fnMakeFullImage(const QString& path) {
        // The parameters come from a drive of the same model, read through a tool of its own.
        CPeerProcess source;
        CCfgExchange read;
        CToolkitModel reader(read);
        reader.fnSetParaCfgFolder(fnPath(QStringLiteral("ParaCfg")));
        ASSERT_TRUE(fnStartDrive(source, reader, QStringLiteral("K-T"),
                                 {QStringLiteral("--para-seed"), QStringLiteral("5")}));
        ASSERT_TRUE(reader.fnOnlineAction(QStringLiteral("1")));
        CRecordingLog log;
        ASSERT_TRUE(reader.fnUploadAndSave(log, stUploadChoices{false, false, true}, QString()))
            << log.m_lines.join(QLatin1Char('|')).toStdString();
        reader.fnGoOffline();
        sample::fnFillImage(read);
        read.m_bHasParas = 1;
        QString why;
        ASSERT_TRUE(fnSaveImageFile(read, path, fnIdentity(0), &why)) << why.toStdString();
    }
    // A tool of its own and a drive, for each write.
    struct CWriteRig {
        CPeerProcess sim;
        CCfgExchange image;
        CToolkitModel model{image};
        CRecordingWindow window;
    };
};

TEST_F(ToolkitWriteTest, AWriteOfEveryPartLeavesItsWholeLogAndTheDriveHoldsTheImage) {
    const QString path = fnPath(QStringLiteral("full.zq2"));
    fnMakeFullImage(path);
    CPeerProcess sim;
    CCfgExchange image;
    CToolkitModel model(image);
    CRecordingWindow window;
    model.fnSetUi(&window);
    ASSERT_TRUE(fnStartDrive(sim, model));
    model.fnImagePathChanged(path);
    ASSERT_TRUE(model.fnIsImageLoaded());
    EXPECT_EQ(model.fnGetCheckedParts(), (stToolkitParts{true, true, true, true}));
    window.m_log.fnClearLog();

    // Offline: the download goes online first.
    EXPECT_TRUE(model.fnDownload(path, QStringLiteral("1")))
        << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window.m_bOnline);
    EXPECT_EQ(window.m_nConfirms, 1);
    EXPECT_TRUE(m_ui.m_messages.isEmpty()) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window.m_log.m_lines,
              (QStringList{QStringLiteral("Write data to DUT..."), QStringLiteral("Writing \"Parameter\"..."),
                           QStringLiteral("Writing \"Section size configuration\"..."),
                           QStringLiteral("Writing \"DV\"..."), QStringLiteral("Writing \"Program\"..."),
                           QStringLiteral("Writing \"DH\"..."), QStringLiteral("Writing \"MH\"..."),
                           QStringLiteral("Burning and verifying..."), QStringLiteral("Finished."),
                           QStringLiteral("================="), QStringLiteral("Finished!")}));
    EXPECT_FALSE(window.m_log.m_bProgressShown);
    // The last step's line stays a moment before the rule.
    EXPECT_GE(window.m_log.fnTimeBetween(QStringLiteral("Finished."), QStringLiteral("=================")),
              100);
    EXPECT_EQ(model.fnGetTransferMode(), 3);

    // The drive holds the image's words, and the three parameters the confirmation names are 0.
    CDriveCmdSet& cmd = *model.fnGetCmdSet();
    std::vector<std::uint16_t> dh(8), mh(128);
    ASSERT_TRUE(cmd.fnUploadArea(CDriveCmdSet::AREA_DH, 0, 8, dh.data()));
    ASSERT_TRUE(cmd.fnUploadArea(CDriveCmdSet::AREA_MH, 0, 128, mh.data()));
    EXPECT_EQ(dh, sample::fnWords(8, 3));
    EXPECT_EQ(mh, sample::fnWords(128, 4));
    for (int axis = 0; axis < 3; ++axis)
        for (int index : {39, 59, 88}) {
            std::uint16_t v = 1;
            ASSERT_TRUE(cmd.fnReadParas(5, index, 1, &v, axis));
            EXPECT_EQ(v, 0) << "axis " << axis << " P5-" << index;
        }
}

// A write whose end cannot lock the drive's hidden parameters again (the drive refuses P2-08 0)
// fails, and its log says that they may have been left open before it ends with "Fail!".
TEST_F(ToolkitWriteTest, AWriteThatCannotLockTheHiddenParametersAgainSaysSoBeforeItsLastLine) {
    const QString path = fnPath(QStringLiteral("full.zq2"));
    fnMakeFullImage(path);
    CPeerProcess sim;
    CCfgExchange image;
    CToolkitModel model(image);
    CRecordingWindow window;
    model.fnSetUi(&window);
    ASSERT_TRUE(fnStartDrive(sim, model, QStringLiteral("K-T"),
                             {QStringLiteral("--fault"), QStringLiteral("exception:4"),
                              QStringLiteral("--fault-match"), QStringLiteral("0602100000")}));
    model.fnImagePathChanged(path);
    ASSERT_TRUE(model.fnIsImageLoaded());
    window.m_log.fnClearLog();
    EXPECT_FALSE(model.fnDownload(path, QStringLiteral("1")));
    ASSERT_TRUE(model.fnGetCmdSet()->fnHiddenMayBeOpen());
    const QStringList& lines = window.m_log.m_lines;
    ASSERT_GE(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("Fail!")) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[lines.size() - 2],
              QStringLiteral("The drive's hidden parameters may have been left open."))
        << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("Fail!")), 1) << lines.join(QLatin1Char('|')).toStdString();
}

// A drive busy once for a second and a half during the write (at a block write, at a register
// write, at a register read) still takes the whole image: the late reply is the
// request's own, and the write goes on.
TEST_F(ToolkitWriteTest, ADriveBusyOnceForASecondAndAHalfStillTakesTheWholeImage) {
    const QString path = fnPath(QStringLiteral("full.zq2"));
    fnMakeFullImage(path);
    QStringList clean;
    {
        CWriteRig rig;
        rig.model.fnSetUi(&rig.window);
        ASSERT_TRUE(fnStartDrive(rig.sim, rig.model));
        rig.model.fnImagePathChanged(path);
        ASSERT_TRUE(rig.model.fnDownload(path, QStringLiteral("1")));
        clean = rig.sim.fnLog(QStringLiteral("REQ"));
    }
    for (const char* function : {"F5", "06", "03"}) {
        SCOPED_TRACE(function);
        // The middle one of the write's requests of that function.
        std::vector<int> of;
        for (int i = 0; i < clean.size(); ++i)
            if (clean[i].mid(2, 2) == QLatin1String(function))
                of.push_back(i);
        ASSERT_FALSE(of.empty());
        const int index = of[of.size() / 2];
        m_ui.m_messages.clear();
        CWriteRig rig;
        CToolkitModel& model = rig.model;
        model.fnSetUi(&rig.window);
        ASSERT_TRUE(fnStartDrive(rig.sim, model, QStringLiteral("K-T"),
                                 {QStringLiteral("--late-reply"), QStringLiteral("%1:1500").arg(index)}));
        model.fnImagePathChanged(path);
        EXPECT_TRUE(model.fnDownload(path, QStringLiteral("1")))
            << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(rig.window.m_log.m_lines.last(), QStringLiteral("Finished!"));
        CDriveCmdSet& cmd = *model.fnGetCmdSet();
        std::vector<std::uint16_t> mh(128);
        ASSERT_TRUE(cmd.fnUploadArea(CDriveCmdSet::AREA_MH, 0, 128, mh.data()));
        EXPECT_EQ(mh, sample::fnWords(128, 4));
    }
}

// A drive busy writing its memory after the stop: the burn check's first status read answered
// 3 s or 4 s late, or no read answered for 3 s or 4 s. The write reads on until the drive shows
// the burn done and ends "Finished!", the drive holding the program and locked.
TEST_F(ToolkitWriteTest, AWriteWhoseDriveIsBusyAfterTheStopReadsOnUntilTheBurnIsDone) {
    const QString path = fnPath(QStringLiteral("full.zq2"));
    fnMakeFullImage(path);
    const auto checks = [](const CPeerProcess& sim) {
        return fnBurnStatusReads(sim.fnLog(QStringLiteral("REQ")));
    };
    // The drive keeps the image's machine key, so that its program reads back as the image holds it.
    const QStringList key{QStringLiteral("--machine-key"), QStringLiteral("K123")};
    // The first status read of a clean write.
    qsizetype firstCheck = -1;
    {
        CWriteRig rig;
        rig.model.fnSetUi(&rig.window);
        ASSERT_TRUE(fnStartDrive(rig.sim, rig.model, QStringLiteral("K-T"), key));
        rig.model.fnImagePathChanged(path);
        ASSERT_TRUE(rig.model.fnDownload(path, QStringLiteral("1")));
        ASSERT_EQ(checks(rig.sim).size(), 1);
        firstCheck = rig.sim.fnLog(QStringLiteral("REQ")).indexOf(checks(rig.sim).first());
    }
    for (const stBusyBurnDrive& c : fnBusyBurnDrives(firstCheck)) {
        SCOPED_TRACE(c.name);
        const QStringList args = key + c.args;
        m_ui.m_messages.clear();
        CWriteRig rig;
        CToolkitModel& model = rig.model;
        model.fnSetUi(&rig.window);
        ASSERT_TRUE(fnStartDrive(rig.sim, model, QStringLiteral("K-T"), args));
        model.fnImagePathChanged(path);
        EXPECT_TRUE(model.fnDownload(path, QStringLiteral("1")))
            << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(m_ui.m_messages.isEmpty()) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
        const QStringList& lines = rig.window.m_log.m_lines;
        EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("Finished!"))
            << lines.join(QLatin1Char('|')).toStdString();
        // The check did meet the busy drive: it read more than once.
        EXPECT_GT(checks(rig.sim).size(), 1);
        // The program as written, its last two words the final checksum.
        CDriveCmdSet& cmd = *model.fnGetCmdSet();
        std::vector<std::uint16_t> code(rig.image.m_program.size());
        ASSERT_TRUE(cmd.fnUploadArea(CDriveCmdSet::AREA_CODE, 0, static_cast<int>(code.size()), code.data()));
        EXPECT_EQ(code, rig.image.m_program);
        std::uint16_t v = 0;
        EXPECT_FALSE(cmd.fnGetLink()->fnReadRegs(1, CDriveCmdSet::REG_SEC_DV, 1, &v))
            << "the drive was left unlocked";
    }
}

// Nothing reaches the drive before every check passed and the user said Ok: another model, a
// refused confirmation, a refused DH warning. The questions that need nothing of the drive come
// before its first request: a Cancel in the confirmation leaves the drive without a single request,
// its hidden-parameter key (P2-08) as it held it. The DH warning needs the drive's DH section,
// read with the hidden parameters opened (two codes) and closed (0, then the second code).
TEST_F(ToolkitWriteTest, ARefusedWriteWritesNothing) {
    const QString path = fnPath(QStringLiteral("full.zq2"));
    fnMakeFullImage(path);
    const struct {
        const char* name;
        const char* driveModel;
        bool confirm;
        stToolkitParts parts;
        QStringList messages;
        int questions;
        bool bRequests;
        std::vector<std::uint16_t> keyWrites;
    } cases[] = {
        {"another model",
         "K-T-W",
         true,
         {true, true, true, true},
         {QStringLiteral("Machine is not match!")},
         0,
         false,
         {}},
        {"Cancel in the confirmation", "K-T", false, {true, true, true, true}, {}, 0, false, {}},
        {"No to the DH warning",
         "K-T",
         true,
         {false, true, true, true},
         {},
         1,
         true,
         {DriveCodes::UNLOCK_FIRST_CODE, DriveCodes::UNLOCK_SECOND_CODE, 0, DriveCodes::UNLOCK_SECOND_CODE}},
        {"no part chosen", "K-T", true, {}, {QStringLiteral("No valid data to write!")}, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.m_messages.clear();
        m_ui.m_questions.clear();
        m_ui.m_bAnswer = false;
        CPeerProcess sim;
        CCfgExchange image;
        CToolkitModel model(image);
        CRecordingWindow window;
        window.m_bConfirm = c.confirm;
        model.fnSetUi(&window);
        // The parameters the confirmation clears hold 7 on every axis.
        QStringList presets;
        for (int axis = 0; axis < 3; ++axis)
            for (int index : {39, 59, 88})
                presets << QStringLiteral("--reg")
                        << QStringLiteral("%1=7").arg(CDriveCmdSet::fnParaRegister(5, index, axis));
        ASSERT_TRUE(fnStartDrive(sim, model, QString::fromLatin1(c.driveModel), presets));
        model.fnImagePathChanged(path);
        ASSERT_TRUE(model.fnIsImageLoaded());
        model.fnSetCheckedParts(c.parts);
        ASSERT_TRUE(model.fnOnlineAction(QStringLiteral("1")));
        const qsizetype before = sim.fnLog(QStringLiteral("REQ")).size();
        EXPECT_FALSE(model.fnDownload(path, QStringLiteral("1")));
        EXPECT_EQ(m_ui.m_messages, c.messages);
        EXPECT_EQ(m_ui.m_questions.size(), c.questions);
        EXPECT_EQ(fnBlockWrites(sim), 0) << "the drive was written";
        // Not a single parameter either (P3-08 stays as it was); only the key's own codes.
        const QStringList reqs = sim.fnLog(QStringLiteral("REQ"));
        EXPECT_EQ(reqs.size() > before, c.bRequests) << reqs.mid(before).join(QLatin1Char(' ')).toStdString();
        QStringList writes = fnWrites(sim, before);
        writes.removeAll(QStringLiteral("06:0210"));
        EXPECT_EQ(writes, QStringList()) << writes.join(QLatin1Char(' ')).toStdString();
        std::vector<std::uint16_t> keyWrites;
        for (qsizetype i = before; i < reqs.size(); ++i)
            if (reqs[i].mid(2, 6).toUpper() == QLatin1String("060210"))
                keyWrites.push_back(static_cast<std::uint16_t>(reqs[i].mid(8, 4).toUInt(nullptr, 16)));
        EXPECT_EQ(keyWrites, c.keyWrites);
        for (int axis = 0; axis < 3; ++axis)
            for (int index : {39, 59, 88}) {
                std::uint16_t v = 0;
                ASSERT_TRUE(model.fnGetCmdSet()->fnReadParas(5, index, 1, &v, axis));
                EXPECT_EQ(v, 7) << "axis " << axis << " P5-" << index;
            }
        EXPECT_FALSE(window.m_log.m_lines.contains(QStringLiteral("Write data to DUT...")));
    }
}

// A drive that fails under the tool's commands is refused with its reason and nothing is
// written: one that stops answering once online (a pulled cable) refuses the write of an image with
// parameters when it is checked; one that answers its identity but refuses its main version is not
// taken as online, and the log says why.
TEST_F(ToolkitWriteTest, ADriveThatFailsIsRefusedWithItsReasonAndNothingIsWritten) {
    const QString path = fnPath(QStringLiteral("full.zq2"));
    fnMakeFullImage(path);
    {
        SCOPED_TRACE("stops answering before the write");
        m_ui.m_messages.clear();
        CPeerProcess sim;
        CCfgExchange image;
        CToolkitModel model(image);
        CRecordingWindow window;
        model.fnSetUi(&window);
        ASSERT_TRUE(fnStartDrive(sim, model));
        model.fnImagePathChanged(path);
        ASSERT_TRUE(model.fnIsImageLoaded());
        ASSERT_TRUE(model.fnOnlineAction(QStringLiteral("1")));
        const qsizetype before = sim.fnLog(QStringLiteral("REQ")).size();
        ASSERT_TRUE(sim.fnPause());
        EXPECT_FALSE(model.fnDownload(path, QStringLiteral("1")));
        sim.fnResume();
        ASSERT_EQ(m_ui.m_messages.size(), 1);
        EXPECT_TRUE(m_ui.m_messages[0].startsWith(
            QStringLiteral("The drive stopped answering while the write was checked (")))
            << m_ui.m_messages[0].toStdString();
        EXPECT_FALSE(window.m_log.m_lines.contains(QStringLiteral("Write data to DUT...")));
        EXPECT_EQ(fnWrites(sim, before), QStringList());
    }
    {
        SCOPED_TRACE("refuses its main version");
        CPeerProcess sim;
        CCfgExchange image;
        CToolkitModel model(image);
        CRecordingWindow window;
        model.fnSetUi(&window);
        ASSERT_TRUE(fnStartDrive(sim, model, QStringLiteral("K-T"),
                                 {QStringLiteral("--fault"), QStringLiteral("exception:4"),
                                  QStringLiteral("--fault-match"), QStringLiteral("0300000001")}));
        EXPECT_FALSE(model.fnOnlineAction(QStringLiteral("1")));
        EXPECT_FALSE(model.fnIsOnline());
        EXPECT_FALSE(window.m_bOnline);
        EXPECT_TRUE(window.m_log.m_lines.contains(QStringLiteral("Fail to get Main Version!")))
            << window.m_log.m_lines.join(QLatin1Char('|')).toStdString();
    }
}

// An image whose MH flag says it holds MH words while its count says none (bit 7 of the count's
// first byte lost) is refused at load with the reason, also after an image with MH words; the
// image before it goes with it, so a download writes nothing of it and the drive keeps its words.
TEST_F(ToolkitWriteTest, AnImageThatContradictsItselfIsRefusedAndNothingOfTheOneBeforeIsWritten) {
    const QString a = fnPath(QStringLiteral("a.zq2"));
    fnSaveSampleImage(a, 0);
    const QString b = fnPath(QStringLiteral("b.zq2"));
    fnChangeStream(a, b, QStringLiteral("MH"), [](QByteArray& c) { c[0] = static_cast<char>(c[0] ^ 0x80); });
    CPeerProcess sim;
    CCfgExchange image;
    CToolkitModel model(image);
    CRecordingWindow window;
    model.fnSetUi(&window);
    ASSERT_TRUE(fnStartDrive(sim, model));
    model.fnImagePathChanged(a);
    ASSERT_TRUE(model.fnIsImageLoaded());
    m_ui.m_messages.clear();
    model.fnImagePathChanged(b);
    ASSERT_EQ(m_ui.m_messages.size(), 1);
    EXPECT_TRUE(m_ui.m_messages[0].contains(QStringLiteral("says it holds MH words, but its MH count is 0")))
        << m_ui.m_messages[0].toStdString();
    EXPECT_FALSE(model.fnIsImageLoaded());
    EXPECT_FALSE(image.m_bReady);
    EXPECT_EQ(model.fnGetEnabledParts(), stToolkitParts());

    // MH chosen all the same: the download tries the file again and writes nothing.
    model.fnSetCheckedParts({false, false, true, false});
    ASSERT_TRUE(model.fnOnlineAction(QStringLiteral("1")));
    const qsizetype before = sim.fnLog(QStringLiteral("REQ")).size();
    m_ui.m_messages.clear();
    EXPECT_FALSE(model.fnDownload(b, QStringLiteral("1")));
    EXPECT_EQ(m_ui.m_messages.size(), 1);
    EXPECT_EQ(fnWrites(sim, before), QStringList());
    EXPECT_FALSE(window.m_log.m_lines.contains(QStringLiteral("Writing \"MH\"...")));
    std::vector<std::uint16_t> mh(128, 0xFFFF);
    ASSERT_TRUE(model.fnGetCmdSet()->fnUploadArea(CDriveCmdSet::AREA_MH, 0, 128, mh.data()));
    EXPECT_EQ(mh, std::vector<std::uint16_t>(128, 0));
}

// A write that the image cannot make is refused before the first request reaches the drive: not
// the parameters the confirmation clears, not P3-08, not the hidden-parameter key.
TEST_F(ToolkitWriteTest, AWriteTheImageCannotMakeIsRefusedBeforeAnyRequest) {
    const struct {
        const char* name;
        std::function<void(CCfgExchange&)> change;
        stToolkitParts parts;
        QString message;
    } cases[] = {
        {"MH chosen, the image holds none",
         [](CCfgExchange& i) {
             i.m_bHasMh = 0;
             i.m_mh.clear();
         },
         {true, true, true, false},
         QStringLiteral("The image holds no MH words to write.")},
        {"a machine key the drive cannot take",
         [](CCfgExchange& i) { i.m_strMachineKey = QStringLiteral("KEY-OF-12-CH"); },
         {true, true, true, false},
         QStringLiteral("Machine key must be at most 10 ASCII characters!")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fnPath(QStringLiteral("image.zq2"));
        {
            CParaMgr none;
            CCfgExchange made;
            sample::fnFillImage(made);
            c.change(made);
            made.fnSetSources(nullptr, nullptr, nullptr, &none);
            QString why;
            ASSERT_TRUE(fnSaveImageFile(made, path, fnIdentity(0), &why)) << why.toStdString();
        }
        m_ui.m_messages.clear();
        CPeerProcess sim;
        CCfgExchange image;
        CToolkitModel model(image);
        CRecordingWindow window;
        model.fnSetUi(&window);
        QStringList presets;
        for (int axis = 0; axis < 3; ++axis)
            for (int index : {39, 59, 88})
                presets << QStringLiteral("--reg")
                        << QStringLiteral("%1=7").arg(CDriveCmdSet::fnParaRegister(5, index, axis));
        ASSERT_TRUE(fnStartDrive(sim, model, QStringLiteral("K-T"), presets));
        model.fnImagePathChanged(path);
        ASSERT_TRUE(model.fnIsImageLoaded()) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
        model.fnSetCheckedParts(c.parts);
        ASSERT_TRUE(model.fnOnlineAction(QStringLiteral("1")));
        const qsizetype before = sim.fnLog(QStringLiteral("REQ")).size();
        EXPECT_FALSE(model.fnDownload(path, QStringLiteral("1")));
        EXPECT_EQ(m_ui.m_messages, QStringList{c.message});
        EXPECT_EQ(window.m_nConfirms, 0);
        const QStringList writes = fnWrites(sim, before);
        EXPECT_EQ(writes, QStringList()) << writes.join(QLatin1Char(' ')).toStdString();
        for (int axis = 0; axis < 3; ++axis)
            for (int index : {39, 59, 88}) {
                std::uint16_t v = 0;
                ASSERT_TRUE(model.fnGetCmdSet()->fnReadParas(5, index, 1, &v, axis));
                EXPECT_EQ(v, 7) << "axis " << axis << " P5-" << index;
            }
    }
}

// --- going online -----------------------------------------------------------------------------

TEST_F(ToolkitTest, ADriveThatDoesNotTellItsModelIsNotTakenAsOnline) {
    CPeerProcess sim;
    CCfgExchange image;
    CToolkitModel model(image);
    CRecordingWindow window;
    model.fnSetUi(&window);
    ASSERT_TRUE(fnStartDrive(sim, model, QStringLiteral("K-T"),
                             {QStringLiteral("--fault"), QStringLiteral("exception:1"),
                              QStringLiteral("--fault-function"), QStringLiteral("103")}));
    EXPECT_FALSE(model.fnOnlineAction(QStringLiteral("1")));
    EXPECT_FALSE(model.fnIsOnline());
    EXPECT_FALSE(window.m_bOnline);
    EXPECT_TRUE(m_ui.m_messages.isEmpty());
}

TEST_F(ToolkitTest, AQ7ImageTalksToAQ7DriveOnItsPort) {
    const QString q7 = fnPath(QStringLiteral("q7.zq2"));
    fnSaveSampleImage(q7, 1);
    CPeerProcess sim;
    CCfgExchange image;
    CToolkitModel model(image);
    ASSERT_TRUE(model.fnLoadImage(q7));
    ASSERT_TRUE(fnStartDrive(sim, model, QStringLiteral("Q7")));
    ASSERT_TRUE(model.fnOnlineAction(QStringLiteral("1")));
    EXPECT_EQ(model.fnGetDriveIdentity().fnGetModelIndex(), 1);
    // Online toggles back.
    EXPECT_FALSE(model.fnOnlineAction(QStringLiteral("1")));
    EXPECT_FALSE(model.fnIsOnline());
}

// The DH warning is asked only when the DH words go without the program and the drive's DH
// section is smaller; Yes writes the DH words and nothing of the program.
TEST_F(ToolkitWriteTest, TheDhWarningComesOnlyWithoutTheProgramAndYesWritesTheDh) {
    const QString path = fnPath(QStringLiteral("full.zq2"));
    fnMakeFullImage(path);
    const struct {
        const char* name;
        stToolkitParts parts;
        int questions;
        QStringList log;
    } cases[] = {
        {"DH alone, Yes",
         {false, true, false, false},
         1,
         {QStringLiteral("Write data to DUT..."), QStringLiteral("Writing \"DH\"..."),
          QStringLiteral("Finished."), QStringLiteral("================="), QStringLiteral("Finished!")}},
        {"DH with the program", {true, true, false, false}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.m_questions.clear();
        m_ui.m_bAnswer = true;
        CPeerProcess sim;
        CCfgExchange image;
        CToolkitModel model(image);
        CRecordingWindow window;
        model.fnSetUi(&window);
        ASSERT_TRUE(fnStartDrive(sim, model));
        model.fnImagePathChanged(path);
        model.fnSetCheckedParts(c.parts);
        window.m_log.fnClearLog();
        EXPECT_TRUE(model.fnDownload(path, QStringLiteral("1")))
            << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(m_ui.m_questions.size(), c.questions);
        EXPECT_EQ(window.m_nConfirms, c.parts.bProgramDv ? 1 : 0);
        if (!c.log.isEmpty()) {
            EXPECT_EQ(window.m_log.m_lines, c.log);
        }
    }
}

// A write without the program still stops a running program: the user is asked first, No writes
// nothing and leaves the program running, Yes writes the MH words.
TEST_F(ToolkitWriteTest, AWriteWithoutTheProgramAsksBeforeItStopsARunningProgram) {
    const QString path = fnPath(QStringLiteral("full.zq2"));
    fnMakeFullImage(path);
    for (const bool bYes : {false, true}) {
        SCOPED_TRACE(bYes ? "Yes" : "No");
        m_ui.m_questions.clear();
        m_ui.m_bAnswer = bYes;
        CPeerProcess sim;
        CCfgExchange image;
        CToolkitModel model(image);
        ASSERT_TRUE(fnStartDrive(sim, model));
        ASSERT_TRUE(model.fnOnlineAction(QStringLiteral("1")));
        ASSERT_TRUE(model.fnGetCmdSet()->fnRunProgram(true));
        model.fnImagePathChanged(path);
        model.fnSetCheckedParts({false, false, true, false});
        const qsizetype before = sim.fnLog(QStringLiteral("REQ")).size();
        EXPECT_EQ(model.fnDownload(path, QStringLiteral("1")), bYes)
            << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(m_ui.m_questions.size(), 1);
        EXPECT_EQ(m_ui.m_questions[0], QStringLiteral("This stops the PLC program. Continue?"));
        const QStringList writes = fnWrites(sim, before);
        EXPECT_EQ(
            std::any_of(writes.begin(), writes.end(), [](const QString& w) { return w.startsWith("F5:"); }),
            bYes)
            << writes.join(QLatin1Char(' ')).toStdString();
        std::uint16_t p5_01 = 0xFFFF;
        ASSERT_TRUE(model.fnGetCmdSet()->fnReadP5_01(p5_01));
        EXPECT_EQ(p5_01, bYes ? 0 : 1);
    }
}

// A drive at another station does not answer P3-00 at station 1: auto-detection finds it, the
// window shows the station, and the tool talks to it there.
TEST_F(ToolkitTest, ADriveAtAnotherStationIsFoundByAutoDetection) {
    CPeerProcess sim;
    CCfgExchange image;
    CToolkitModel model(image);
    CRecordingWindow window;
    model.fnSetUi(&window);
    ASSERT_TRUE(
        fnStartDrive(sim, model, QStringLiteral("K-T"), {QStringLiteral("--station"), QStringLiteral("9")}));
    ASSERT_TRUE(model.fnOnlineAction(QStringLiteral("1")));
    EXPECT_EQ(model.fnGetStation(), 9);
    EXPECT_EQ(window.m_nStation, 9);
    EXPECT_TRUE(window.m_bOnline);
    EXPECT_EQ(model.fnGetDriveIdentity().fnGetModelIndex(), 0);
    // The station typed is kept in the tool's own profile.
    EXPECT_EQ(CToolkitProfile().value(QStringLiteral("CHCT_COMM/Station")).toString(), QStringLiteral("1"));
}

// A download while no drive answers goes no further than the Online action.
TEST_F(ToolkitTest, ADownloadWithoutADriveDoesNothingMore) {
    const QString path = fnPath(QStringLiteral("image.zq2"));
    fnSaveSampleImage(path, 0);
    CCfgExchange image;
    CToolkitModel model(image);
    CRecordingWindow window;
    model.fnSetUi(&window);
    m_ports.fnAdd(fnPath(QStringLiteral("no-such-port")), QStringLiteral("Silicon Labs CP210x"));
    model.fnBuildPortList(m_ports);
    model.fnImagePathChanged(path);
    window.m_log.fnClearLog();
    EXPECT_FALSE(model.fnDownload(path, QStringLiteral("1")));
    EXPECT_FALSE(model.fnIsOnline());
    EXPECT_EQ(window.m_nConfirms, 0);
    // The log says why: the port's path is not there.
    EXPECT_EQ(window.m_log.m_lines, QStringList{QStringLiteral("%1: the path %2 does not exist.")
                                                    .arg(fnToolkitPortText(model.fnGetPorts()[0]),
                                                         fnPath(QStringLiteral("no-such-port")))});
    EXPECT_TRUE(m_ui.m_messages.isEmpty());
}
