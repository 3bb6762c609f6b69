// What a CUPS destination's attributes mean for the printer layer, read from
// canned attribute sets (a tray printer, a PDF queue, a destination that says
// nothing), without a scheduler.

#include "printer/CapabilityReader.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace vuzo;

Q_DECLARE_METATYPE(WbSize)
Q_DECLARE_METATYPE(IppMediaSize)

namespace {

IppMediaSize Sheet(const QString &media, int width, int length, const QString &localized = {})
{
    IppMediaSize s;
    s.media = media;
    s.width = width;
    s.length = length;
    s.left = s.right = 635;
    s.top = s.bottom = 1270;
    s.localizedName = localized;
    return s;
}

// A laser printer with trays, as the sample LaserJet driver describes itself.
IppAttributes TrayPrinter()
{
    IppAttributes a;
    a.values = {
        {u"device-uri"_s, {u"file:///dev/null"_s}},
        {u"media-default"_s, {u"na_letter_8.5x11in"_s}},
        {u"media-source-supported"_s, {u"auto"_s, u"tray-1"_s, u"tray-2"_s, u"manual"_s, u"envelope"_s}},
        {u"printer-resolution-supported"_s, {u"150dpi"_s, u"300dpi"_s, u"600dpi"_s}},
        {u"printer-resolution-default"_s, {u"300dpi"_s}},
        {u"copies-supported"_s, {u"1-9999"_s}},
        {u"print-color-mode-supported"_s, {u"monochrome"_s}},
    };
    a.media = {Sheet(u"na_letter_8.5x11in"_s, 21590, 27940), Sheet(u"iso_a4_210x297mm"_s, 21000, 29700),
               Sheet(u"iso_a5_148x210mm"_s, 14800, 21000),
               Sheet(u"iso_b5_176x250mm"_s, 17600, 25000, u"176 x 250 mm"_s)};
    return a;
}

// A cups-pdf queue: colour, no trays, A5 named by its size only.
IppAttributes PdfQueue()
{
    IppAttributes a;
    a.values = {
        {u"device-uri"_s, {u"cups-pdf:/vuzotest"_s}},
        {u"media-default"_s, {u"iso_a4_210x297mm"_s}},
        {u"printer-resolution-supported"_s, {u"150dpi"_s, u"300dpi"_s, u"600dpi"_s, u"1200dpi"_s}},
        {u"printer-resolution-default"_s, {u"300dpi"_s}},
        {u"copies-supported"_s, {u"1-9999"_s}},
        {u"print-color-mode-supported"_s, {u"monochrome"_s, u"color"_s}},
        {u"print-color-mode-default"_s, {u"color"_s}},
    };
    a.media = {Sheet(u"custom_148.52x209.9mm_148.52x209.9mm"_s, 14852, 20990),
               Sheet(u"iso_a4_210x297mm"_s, 21000, 29700)};
    return a;
}

// A destination that gave nothing beyond its entry in the destination list.
IppAttributes Silent()
{
    IppAttributes a;
    a.values = {{u"device-uri"_s, {u"ipp://printer.local/ipp/print"_s}}};
    return a;
}

// The tray printer as a queue that names no default sheet or resolution.
IppAttributes UnnamedDefaults()
{
    IppAttributes a = TrayPrinter();
    a.values.remove(u"media-default"_s);
    a.values.remove(u"printer-resolution-default"_s);
    return a;
}

IppAttributes Canned(const QString &name)
{
    return name == u"tray"_s      ? TrayPrinter()
           : name == u"pdf"_s     ? PdfQueue()
           : name == u"unnamed"_s ? UnnamedDefaults()
                                  : Silent();
}

} // namespace

class TestCapabilityReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- Sheets

    void aSheetGetsItsPaperNumberAndName_data()
    {
        QTest::addColumn<QString>("media");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("localized");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("a standard name gives its number and name")
            << u"iso_a5_148x210mm"_s << 14800 << 21000 << QString() << DMPAPER_A5 << u"A5"_s;
        QTest::newRow("a custom name of a standard size counts as that size")
            << u"custom_148.52x209.9mm_148.52x209.9mm"_s << 14852 << 20990 << QString() << DMPAPER_A5 << u"A5"_s;
        QTest::newRow("a standard sheet keeps its own name over the print system's")
            << u"iso_a4_210x297mm"_s << 21000 << 29700 << u"A4 Sheet"_s << DMPAPER_A4 << u"A4"_s;
        QTest::newRow("an unknown sheet shows the print system's readable name")
            << u"oe_photo-l_3.5x5in"_s << 8890 << 12700 << u"3.5 x 5\""_s << DMPAPER_USER + 1 << u"3.5 x 5\""_s;
        QTest::newRow("ISO B5 has a name of its own over the print system's")
            << u"iso_b5_176x250mm"_s << 17600 << 25000 << u"176 x 250 mm"_s << DMPAPER_USER + 1 << u"B5 (ISO)"_s;
        QTest::newRow("JIS B5 is told apart from ISO B5")
            << u"jis_b5_182x257mm"_s << 18200 << 25700 << QString() << DMPAPER_B5 << u"B5 (JIS)"_s;
        QTest::newRow("a Japanese envelope without a number has its Japanese name")
            << u"jpn_kaku2_240x332mm"_s << 24000 << 33200 << QString() << DMPAPER_USER + 1 << u"角形2号"_s;
        QTest::newRow("a postcard has its Japanese name")
            << u"jpn_hagaki_100x148mm"_s << 10000 << 14800 << QString() << DMPAPER_JAPANESE_POSTCARD << u"はがき"_s;
        QTest::newRow("the print system's Japanese name goes before ours")
            << u"na_letter_8.5x11in"_s << 21590 << 27940 << u"US レター"_s << DMPAPER_LETTER << u"US レター"_s;
        QTest::newRow("an English name of the print system gives way to our Japanese one")
            << u"na_number-10_4.125x9.5in"_s << 10478 << 24130 << u"Envelope #10"_s << DMPAPER_ENV_10 << u"封筒 #10"_s;
        QTest::newRow("without a name of the print system Legal has its Japanese name")
            << u"na_legal_8.5x14in"_s << 21590 << 35560 << QString() << DMPAPER_LEGAL << u"リーガル"_s;
        QTest::newRow("an unknown sheet without a readable name shows its media name")
            << u"custom_16x20in_16x20in"_s << 40640 << 50800 << QString() << DMPAPER_USER + 1
            << u"custom_16x20in_16x20in"_s;
    }
    void aSheetGetsItsPaperNumberAndName()
    {
        QFETCH(QString, media);
        QFETCH(int, width);
        QFETCH(int, length);
        QFETCH(QString, localized);
        QFETCH(int, number);
        QFETCH(QString, name);
        IppAttributes a;
        a.media = {Sheet(media, width, length, localized)};
        const PrinterCapabilities lists = ReadCapabilities(a).Lists();
        QCOMPARE(lists.paperNumbers, QList<int>{number});
        QCOMPARE(lists.paperNames, QStringList{name});
    }

    void borderlessSheetsAreListedOnlyWhenThereIsNothingElse_data()
    {
        QTest::addColumn<QList<IppMediaSize>>("sheets");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QStringList>("names");
        const IppMediaSize a4 = Sheet(u"iso_a4_210x297mm"_s, 21000, 29700);
        const IppMediaSize a4Borderless = Sheet(u"iso_a4_210x297mm.borderless"_s, 21000, 29700);
        const IppMediaSize photoBorderless = Sheet(u"oe_photo-l_3.5x5in"_s, 8890, 12700, u"3.5 x 5\" (Borderless)"_s);
        const IppMediaSize photo = Sheet(u"oe_photo-2l_5x7in"_s, 12700, 17780, u"5 x 7\""_s);
        const IppMediaSize hagakiBorderless = Sheet(u"jpn_hagaki_100x148mm"_s, 10000, 14800, u"はがき (フチなし)"_s);
        QTest::newRow("a borderless variant by its media name is left out beside ordinary sheets")
            << QList<IppMediaSize>{a4, a4Borderless} << QList<int>{DMPAPER_A4} << QStringList{u"A4"_s};
        QTest::newRow("a borderless sheet by its readable name is left out but keeps its number")
            << QList<IppMediaSize>{photoBorderless, a4, photo} << QList<int>{DMPAPER_A4, DMPAPER_USER + 2}
            << QStringList{u"A4"_s, u"5 x 7\""_s};
        QTest::newRow("a Japanese readable name marks a borderless sheet too")
            << QList<IppMediaSize>{a4, hagakiBorderless} << QList<int>{DMPAPER_A4} << QStringList{u"A4"_s};
        QTest::newRow("a destination with borderless sheets only lists them all")
            << QList<IppMediaSize>{a4Borderless, photoBorderless} << QList<int>{DMPAPER_A4, DMPAPER_USER + 1}
            << QStringList{u"A4"_s, u"3.5 x 5\" (Borderless)"_s};
        QTest::newRow("a sheet without an extent does not count as something else")
            << QList<IppMediaSize>{Sheet(u"x_flat_0x1in"_s, 0, 2540), a4Borderless} << QList<int>{DMPAPER_A4}
            << QStringList{u"A4"_s};
    }
    void borderlessSheetsAreListedOnlyWhenThereIsNothingElse()
    {
        QFETCH(QList<IppMediaSize>, sheets);
        QFETCH(QList<int>, numbers);
        QFETCH(QStringList, names);
        IppAttributes a;
        a.media = sheets;
        const PrinterCapabilities lists = ReadCapabilities(a).Lists();
        QCOMPARE(lists.paperNumbers, numbers);
        QCOMPARE(lists.paperNames, names);
    }

    void aBorderlessDefaultThatIsLeftOutFindsTheOrdinarySheetOfItsNumber()
    {
        IppAttributes a;
        a.values.insert(u"media-default"_s, {u"iso_a4_210x297mm.borderless"_s});
        a.media = {Sheet(u"iso_a5_148x210mm"_s, 14800, 21000), Sheet(u"iso_a4_210x297mm.borderless"_s, 21000, 29700),
                   Sheet(u"iso_a4_210x297mm"_s, 21000, 29700)};
        QCOMPARE(ReadCapabilities(a).defaultMedia, u"iso_a4_210x297mm"_s);
    }

    void unknownSheetsAreNumberedInTheOrderTheyFirstAppearThoseWithoutAnExtentIncluded()
    {
        IppAttributes a;
        a.media = {Sheet(u"x_one_1x1in"_s, 2540, 2540), Sheet(u"iso_a4_210x297mm"_s, 21000, 29700),
                   Sheet(u"x_flat_0x1in"_s, 0, 2540), Sheet(u"x_two_2x2in"_s, 5080, 5080),
                   Sheet(u"x_one_1x1in"_s, 2540, 2540)};
        // The sheet without an extent is left out, but its number stays used.
        QCOMPARE(ReadCapabilities(a).Lists().paperNumbers,
                 (QList<int>{DMPAPER_USER + 1, DMPAPER_A4, DMPAPER_USER + 3, DMPAPER_USER + 1}));
    }

    void theDefaultSheet_data()
    {
        QTest::addColumn<QString>("mediaDefault");
        QTest::addColumn<QString>("systemDefault"); // the print system's default sheet; empty for none
        QTest::addColumn<QString>("expected");
        QTest::newRow("media-default names a listed sheet")
            << u"na_letter_8.5x11in"_s << QString() << u"na_letter_8.5x11in"_s;
        QTest::newRow("a standard media-default not listed by name finds the first sheet of its number")
            << u"iso_a5_148x210mm"_s << QString() << u"custom_148.52x209.9mm_148.52x209.9mm"_s;
        QTest::newRow("a custom media-default of a standard size finds that sheet")
            << u"custom_210x297mm"_s << QString() << u"iso_a4_210x297mm"_s;
        QTest::newRow("an unknown listed media-default is found by its name")
            << u"iso_b5_176x250mm"_s << QString() << u"iso_b5_176x250mm"_s;
        QTest::newRow("an unknown media-default that is not listed gives none")
            << u"x_odd_3x3in"_s << QString() << QString();
        QTest::newRow("media-default wins over the print system's default sheet")
            << u"na_letter_8.5x11in"_s << u"iso_a4_210x297mm"_s << u"na_letter_8.5x11in"_s;
        QTest::newRow("without media-default the print system's default sheet is taken")
            << QString() << u"iso_a4_210x297mm"_s << u"iso_a4_210x297mm"_s;
        QTest::newRow("without either there is none") << QString() << QString() << QString();
    }
    void theDefaultSheet()
    {
        QFETCH(QString, mediaDefault);
        QFETCH(QString, systemDefault);
        QFETCH(QString, expected);
        IppAttributes a;
        a.media = {Sheet(u"custom_148.52x209.9mm_148.52x209.9mm"_s, 14852, 20990),
                   Sheet(u"iso_a4_210x297mm"_s, 21000, 29700), Sheet(u"na_letter_8.5x11in"_s, 21590, 27940),
                   Sheet(u"iso_b5_176x250mm"_s, 17600, 25000), Sheet(u"custom_148x210mm_148x210mm"_s, 14800, 21000)};
        if (!mediaDefault.isEmpty())
            a.values.insert(u"media-default"_s, {mediaDefault});
        if (!systemDefault.isEmpty())
            a.defaultMediaSize = Sheet(systemDefault, 21000, 29700);
        QCOMPARE(ReadCapabilities(a).defaultMedia, expected);
    }

    // ---- Sources, resolutions, copies

    void sourcesGetTheirBinNumbers_data()
    {
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("standard sources and trays")
            << QStringList{u"auto"_s, u"manual"_s, u"tray-1"_s, u"tray-2"_s, u"envelope"_s}
            << QList<int>{DMBIN_AUTO, DMBIN_MANUAL, DMBIN_USER + 1, DMBIN_USER + 2, DMBIN_ENVELOPE};
        QTest::newRow("an unknown source is numbered by its position above every tray")
            << QStringList{u"auto"_s, u"photo"_s, u"tray-1"_s, u"rear"_s}
            << QList<int>{DMBIN_AUTO, DMBIN_USER + 1001, DMBIN_USER + 1, DMBIN_USER + 1003};
        QTest::newRow("no sources give an empty list") << QStringList() << QList<int>();
    }
    void sourcesGetTheirBinNumbers()
    {
        QFETCH(QStringList, keywords);
        QFETCH(QList<int>, numbers);
        IppAttributes a;
        if (!keywords.isEmpty())
            a.values.insert(u"media-source-supported"_s, keywords);
        QCOMPARE(ReadCapabilities(a).Lists().binNumbers, numbers);
    }

    void sourceNames_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("readable"); // the print system's name; empty for none
        QTest::addColumn<QString>("name");
        QTest::newRow("auto is shown in Japanese") << u"auto"_s << QString() << u"自動"_s;
        QTest::newRow("a numbered tray is shown in Japanese over an English name")
            << u"tray-2"_s << u"Tray 2"_s << u"トレイ2"_s;
        QTest::newRow("manual feed is shown in Japanese") << u"manual"_s << u"Manual"_s << u"手差し"_s;
        QTest::newRow("a Japanese name from the print system is kept")
            << u"tray-1"_s << u"カセット1"_s << u"カセット1"_s;
        QTest::newRow("an unknown source shows the print system's name")
            << u"x-cassette"_s << u"Cassette"_s << u"Cassette"_s;
        QTest::newRow("an unknown source without a readable name shows its keyword")
            << u"x-cassette"_s << QString() << u"x-cassette"_s;
    }
    void sourceNames()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, readable);
        QFETCH(QString, name);
        IppAttributes a;
        a.values.insert(u"media-source-supported"_s, {keyword});
        if (!readable.isEmpty())
            a.sourceNames.insert(keyword, readable);
        QCOMPARE(ReadCapabilities(a).Lists().binNames, QStringList{name});
    }

    void theTrayPrinterShowsItsSourcesInJapanese()
    {
        IppAttributes a = TrayPrinter();
        a.sourceNames = {{u"tray-1"_s, u"Tray 1"_s}, {u"manual"_s, QString()}};
        QCOMPARE(ReadCapabilities(a).Lists().binNames,
                 (QStringList{u"自動"_s, u"トレイ1"_s, u"トレイ2"_s, u"手差し"_s, u"封筒トレイ"_s}));
    }

    void resolutions_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<WbSize>>("resolutions");
        QTest::newRow("dots per inch in the destination's order")
            << QStringList{u"600dpi"_s, u"150dpi"_s, u"300x600dpi"_s}
            << QList<WbSize>{{600, 600}, {150, 150}, {300, 600}};
        QTest::newRow("dots per centimetre become dots per inch, truncated")
            << QStringList{u"118dpcm"_s, u"47x94dpcm"_s} << QList<WbSize>{{299, 299}, {119, 238}};
        QTest::newRow("repeated, zero and unreadable resolutions are left out")
            << QStringList{u"300dpi"_s, u"300x300dpi"_s, u"0dpi"_s, u"300x0dpi"_s, u"fine"_s, u"600dpi"_s}
            << QList<WbSize>{{300, 300}, {600, 600}};
    }
    void resolutions()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<WbSize>, resolutions);
        IppAttributes a;
        a.values.insert(u"printer-resolution-supported"_s, texts);
        QCOMPARE(ReadCapabilities(a).resolutions, resolutions);
    }

    void theCopyLimit_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("maxCopies");
        QTest::newRow("a range gives its upper end") << QStringList{u"1-9999"_s} << 9999;
        QTest::newRow("a single number is the limit") << QStringList{u"99"_s} << 99;
        QTest::newRow("an unreadable value gives 0") << QStringList{u"many"_s} << 0;
        QTest::newRow("no value gives 0") << QStringList() << 0;
    }
    void theCopyLimit()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, maxCopies);
        IppAttributes a;
        a.values.insert(u"copies-supported"_s, texts);
        QCOMPARE(ReadCapabilities(a).maxCopies, maxCopies);
    }

    void thePortIsTheDeviceUriWithoutCredentials_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("port");
        QTest::newRow("credentials are removed")
            << u"ipp://clerk:secret@host/printers/slips"_s << u"ipp://host/printers/slips"_s;
        QTest::newRow("a file URI stays as it is") << u"file:///dev/null"_s << u"file:///dev/null"_s;
    }
    void thePortIsTheDeviceUriWithoutCredentials()
    {
        QFETCH(QString, uri);
        QFETCH(QString, port);
        IppAttributes a;
        a.values.insert(u"device-uri"_s, {uri});
        QCOMPARE(ReadCapabilities(a).port, port);
    }

    // ---- What the offer means for a device mode

    void defaultSettings_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<uint>("fields");
        QTest::addColumn<int>("paperSize");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("color");
        const uint base = DM_ORIENTATION | DM_COPIES | DM_COLLATE;
        // The tray printer names no default source: none is chosen (0), so
        // the queue's own default tray is used.
        QTest::newRow("a tray printer starts on Letter from the queue's own tray in monochrome")
            << u"tray"_s << (base | DM_PAPERSIZE | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_YRESOLUTION)
            << DMPAPER_LETTER << 0 << 300 << 1;
        QTest::newRow("a PDF queue starts on A4 in colour at 300 dpi")
            << u"pdf"_s << (base | DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR) << DMPAPER_A4 << 0 << 300
            << 2;
        QTest::newRow("a queue that names no default sheet or resolution starts with none of them chosen")
            << u"unnamed"_s << (base | DM_PAPERSIZE | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_YRESOLUTION) << 0 << 0
            << 0 << 1;
        QTest::newRow("a destination that says nothing offers no paper, source or quality")
            << u"silent"_s << base << 0 << 0 << 0 << 1;
    }
    void defaultSettings()
    {
        QFETCH(QString, destination);
        QFETCH(uint, fields);
        QFETCH(int, paperSize);
        QFETCH(int, source);
        QFETCH(int, quality);
        QFETCH(int, color);
        const DevMode dm = ReadCapabilities(Canned(destination)).Defaults(u"Q"_s);
        QCOMPARE(dm.dmFields, fields);
        QCOMPARE(dm.dmPaperSize, paperSize);
        QCOMPARE(dm.dmDefaultSource, source);
        QCOMPARE(dm.dmPrintQuality, quality);
        QCOMPARE(dm.dmColor, color);
    }

    void aNamedDefaultSourceIsTheStartingTray()
    {
        IppAttributes a = TrayPrinter();
        a.values.insert(u"media-source-default"_s, {u"tray-2"_s});
        QCOMPARE(ReadCapabilities(a).Defaults(u"Q"_s).dmDefaultSource, DMBIN_USER + 2);
    }

    void aDestinationThatSaysNothingPrintsOnA4At300Dpi()
    {
        const DeviceGeometry g = ReadCapabilities(Silent()).GeometryFor(DevMode{});
        QCOMPARE(g.logPixelsX, 300);
        QCOMPARE(g.physicalWidth, 2480);  // 210 mm
        QCOMPARE(g.physicalHeight, 3507); // 297 mm
    }

    void jobOptions_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("a tray printer's defaults name the sheet, the tray, the resolution and portrait")
            << u"tray"_s << 1 << DMBIN_AUTO << 1
            << QStringList{u"media=na_letter_8.5x11in"_s, u"media-source=auto"_s, u"printer-resolution=300dpi"_s,
                           u"orientation-requested=3"_s};
        QTest::newRow("landscape copies from tray 2 are collated")
            << u"tray"_s << 2 << DMBIN_USER + 2 << 3
            << QStringList{u"media=na_letter_8.5x11in"_s,
                           u"media-source=tray-2"_s,
                           u"printer-resolution=300dpi"_s,
                           u"orientation-requested=4"_s,
                           u"copies=3"_s,
                           u"multiple-document-handling=separate-documents-collated-copies"_s};
        QTest::newRow("a tray the printer does not have is not named")
            << u"tray"_s << 1 << DMBIN_LOWER << 1
            << QStringList{u"media=na_letter_8.5x11in"_s, u"printer-resolution=300dpi"_s, u"orientation-requested=3"_s};
        QTest::newRow("defaults that name no sheet, tray or resolution leave all three to the queue")
            << u"unnamed"_s << 1 << 0 << 1 << QStringList{u"orientation-requested=3"_s};
        QTest::newRow("a PDF queue's defaults ask for colour")
            << u"pdf"_s << 1 << 0 << 1
            << QStringList{u"media=iso_a4_210x297mm"_s, u"printer-resolution=300dpi"_s, u"orientation-requested=3"_s,
                           u"print-color-mode=color"_s};
    }
    void jobOptions()
    {
        QFETCH(QString, destination);
        QFETCH(int, orientation);
        QFETCH(int, source);
        QFETCH(int, copies);
        QFETCH(QStringList, options);
        const DestinationCaps caps = ReadCapabilities(Canned(destination));
        DevMode dm = caps.Defaults(u"Q"_s);
        dm.dmOrientation = orientation;
        dm.dmDefaultSource = source;
        dm.dmCopies = copies;
        QStringList texts;
        for (const auto &[name, value] : caps.JobOptions(dm))
            texts.append(QString::fromLatin1(name) + u'=' + value);
        QCOMPARE(texts, options);
    }

    void aChosenSheetAndResolutionAreNamedOthersAreNot_data()
    {
        QTest::addColumn<int>("paperSize");
        QTest::addColumn<int>("quality");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("a chosen sheet and resolution are both named")
            << int(DMPAPER_A5) << 600
            << QStringList{u"media=iso_a5_148x210mm"_s, u"printer-resolution=600dpi"_s, u"orientation-requested=3"_s};
        QTest::newRow("a chosen sheet without a resolution names only the sheet")
            << int(DMPAPER_A4) << 0 << QStringList{u"media=iso_a4_210x297mm"_s, u"orientation-requested=3"_s};
        QTest::newRow("a chosen resolution without a sheet names only the resolution")
            << 0 << 150 << QStringList{u"printer-resolution=150dpi"_s, u"orientation-requested=3"_s};
        QTest::newRow("a sheet the queue does not list is not named")
            << int(DMPAPER_LEGAL) << 0 << QStringList{u"orientation-requested=3"_s};
    }
    void aChosenSheetAndResolutionAreNamedOthersAreNot()
    {
        QFETCH(int, paperSize);
        QFETCH(int, quality);
        QFETCH(QStringList, options);
        const DestinationCaps caps = ReadCapabilities(UnnamedDefaults());
        DevMode dm = caps.Defaults(u"Q"_s);
        dm.dmPaperSize = paperSize;
        dm.dmPrintQuality = quality;
        dm.dmYResolution = quality;
        QStringList texts;
        for (const auto &[name, value] : caps.JobOptions(dm))
            texts.append(QString::fromLatin1(name) + u'=' + value);
        QCOMPARE(texts, options);
    }

    void withNothingChosenThePageIsLaidOutAtTheFirstListedResolution()
    {
        const DestinationCaps caps = ReadCapabilities(UnnamedDefaults());
        const DeviceGeometry g = caps.GeometryFor(caps.Defaults(u"Q"_s));
        QCOMPARE(g.logPixelsX, 150);
        QCOMPARE(g.physicalWidth, 1275); // Letter, 215.9 mm
    }
};

QTEST_GUILESS_MAIN(TestCapabilityReader)
#include "tst_capabilityreader.moc"
