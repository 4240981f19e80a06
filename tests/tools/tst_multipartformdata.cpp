/*
 * Checks parseFormData against hand-written bodies; the function splits a multipart/form-data body
 * using the boundary named in its Content-Type. Accepted cases compare the names and bodies of the
 * parsed parts, in order. Rejected cases require both an invalid result and an empty part list, so
 * a failed parse may not keep the parts it had already read. The last test reads the filename, the
 * content type and the raw header list of each part in the usual two-part upload.
 */
#include "MultipartFormData.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Shared by most rows; the boundary value itself stays case-sensitive, which is why the other-case
// row changes only the type and parameter names.
const QByteArray formDataType = "multipart/form-data; boundary=XyZ"_ba;
// Binary on purpose: NUL bytes, a lone CR and LF, and JPEG's start marker.
const QByteArray jpegLike = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\r\n\x00\r\xFF\xD9"_ba;

// Builds the two parts the app sends, the binary image and then the scale text 10, followed by the
// closing delimiter and a final CRLF; the boundary is a parameter so rows can reuse the body with
// quoted or overlong boundaries.
QByteArray imageThenScale(const QByteArray &boundary)
{
    return "--" + boundary +
           "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"IMG_2040.jpeg\"\r\n"
           "Content-Type: image/jpeg\r\n\r\n" +
           jpegLike + "\r\n--" + boundary +
           "\r\nContent-Disposition: form-data; name=\"scale\"\r\n\r\n10\r\n--" + boundary +
           "--\r\n";
}

} // namespace

class TestMultipartFormData : public QObject {
    Q_OBJECT

private slots:
    void acceptedBodies_data();
    void acceptedBodies();
    void rejectedBodies_data();
    void rejectedBodies();
    void partHeaders();
};

void TestMultipartFormData::acceptedBodies_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QByteArrayList>("bodies");

    const QByteArrayList imageAndScale{"image", "scale"};
    QTest::newRow("two parts in order")
        << formDataType << imageThenScale("XyZ") << imageAndScale << QByteArrayList{jpegLike, "10"};
    QTest::newRow("quoted boundary with spaces and colons")
        << "multipart/form-data; boundary=\"a b:c=d\""_ba << imageThenScale("a b:c=d")
        << imageAndScale << QByteArrayList{jpegLike, "10"};
    QTest::newRow("type and parameter names in other case")
        << "Multipart/Form-Data; BOUNDARY=XyZ"_ba << imageThenScale("XyZ") << imageAndScale
        << QByteArrayList{jpegLike, "10"};
    // The preamble holds --XyZ in the middle of a line, so only a delimiter at the start of a line
    // may open the first part.
    QTest::newRow("preamble and epilogue ignored")
        << formDataType
        << "This is a preamble --XyZ not at line start\r\n" + imageThenScale("XyZ") + "epilogue"
        << imageAndScale << QByteArrayList{jpegLike, "10"};
    // Each lookalike breaks one rule of a real delimiter: --XyZW has an extra character, --XyZ- is
    // half a closing mark, --Xy is cut by a line break and z--XyZ is not at line start. The CRLF
    // just before --XyZ-- belongs to the delimiter, so the CRLF ahead of it stays in the body.
    QTest::newRow("boundary lookalikes inside a body")
        << formDataType
        << "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n"
           "x\r\n--XyZW\r\n--XyZ-\r\n--Xy\r\nz--XyZ\r\n"
           "\r\n--XyZ--\r\n"_ba
        << QByteArrayList{"a"} << QByteArrayList{"x\r\n--XyZW\r\n--XyZ-\r\n--Xy\r\nz--XyZ\r\n"};
    // The CRLF after the blank header line also opens the closing delimiter, so the body is empty;
    // nothing follows --XyZ--, which shows that a final CRLF is optional.
    QTest::newRow("empty part body")
        << formDataType
        << "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n\r\n--XyZ--"_ba
        << QByteArrayList{"a"} << QByteArrayList{""};
    // Spaces and tabs may follow a boundary before its CRLF, header names match in any case, and
    // name may be an unquoted token.
    QTest::newRow("padding after boundaries, lower-case header names")
        << formDataType
        << "--XyZ \t\r\ncontent-disposition: form-data; name=a\r\n\r\n1\r\n--XyZ  \r\n"
           "CONTENT-DISPOSITION: form-data; name=b\r\n\r\n2\r\n--XyZ--"_ba
        << QByteArrayList{"a", "b"} << QByteArrayList{"1", "2"};
    // Inside a quoted name a backslash escapes the quote and a semicolon does not end the
    // parameter; the stored name has the escape removed.
    QTest::newRow("escaped quote in a quoted name")
        << formDataType
        << "--XyZ\r\nContent-Disposition: form-data; name=\"a\\\"b;c\"\r\n\r\nx\r\n--XyZ--"_ba
        << QByteArrayList{"a\"b;c"} << QByteArrayList{"x"};
    // The name is matched as a whole parameter, so filename, which ends in name and comes first,
    // must not be taken for it.
    QTest::newRow("filename parameter is not the name")
        << formDataType
        << "--XyZ\r\nContent-Disposition: form-data; filename=\"name.jpg\"; name=\"image\"\r\n\r\n"
           "x\r\n--XyZ--\r\n"_ba
        << QByteArrayList{"image"} << QByteArrayList{"x"};
}

void TestMultipartFormData::acceptedBodies()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QByteArrayList, names);
    QFETCH(QByteArrayList, bodies);

    const ParsedFormData form = parseFormData(contentType, body);

    QVERIFY2(form.isValid(), qPrintable(form.error));
    QByteArrayList parsedNames;
    QByteArrayList parsedBodies;
    for (const FormDataPart &part : form.parts) {
        parsedNames.append(part.name);
        parsedBodies.append(part.body);
    }
    QCOMPARE(parsedNames, names);
    QCOMPARE(parsedBodies, bodies);
}

void TestMultipartFormData::rejectedBodies_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");

    // A complete part first, so that dropping only the unfinished one is not enough.
    const QByteArray named = "--XyZ\r\nContent-Disposition: form-data; name=a\r\n\r\n1\r\n"
                             "--XyZ\r\nContent-Disposition: form-data; name=b\r\n\r\n2"_ba;
    // named ends inside the body of part b with no CRLF, so each row adds an ending that looks
    // close to a closing delimiter but is not one.
    QTest::newRow("missing closing boundary") << formDataType << named + "\r\n";
    // --XyZW-- starts like the closing delimiter but carries an extra character, so the form never
    // closes.
    QTest::newRow("only a boundary lookalike at the end") << formDataType << named + "\r\n--XyZW--";
    // With no CRLF ahead of it, the closing delimiter is only text inside the body.
    QTest::newRow("closing boundary not on its own line") << formDataType << named + "--XyZ--";
    QTest::newRow("part without name")
        << formDataType << "--XyZ\r\nContent-Disposition: form-data\r\n\r\nx\r\n--XyZ--"_ba;
    QTest::newRow("part with empty name")
        << formDataType
        << "--XyZ\r\nContent-Disposition: form-data; name=\"\"\r\n\r\nx\r\n--XyZ--"_ba;
    // With no headers there is no Content-Disposition header, and so no name.
    QTest::newRow("part without headers") << formDataType << "--XyZ\r\n\r\nx\r\n--XyZ--"_ba;
    QTest::newRow("disposition is not form-data")
        << formDataType
        << "--XyZ\r\nContent-Disposition: attachment; name=a\r\n\r\nx\r\n--XyZ--"_ba;
    QTest::newRow("unterminated quoted name")
        << formDataType
        << "--XyZ\r\nContent-Disposition: form-data; name=\"a\r\n\r\nx\r\n--XyZ--"_ba;
    // The headers run straight into the delimiter with no blank line, so the start of the body is
    // never found.
    QTest::newRow("part headers never end")
        << formDataType << "--XyZ\r\nContent-Disposition: form-data; name=a\r\n--XyZ--"_ba;
    // A closing delimiter on its own yields no parts, and an empty form is refused rather than
    // returned.
    QTest::newRow("no parts at all") << formDataType << "--XyZ--\r\n"_ba;
    QTest::newRow("boundary absent from body") << formDataType << "just text"_ba;
    QTest::newRow("no boundary parameter") << "multipart/form-data"_ba << imageThenScale("XyZ");
    // A boundary may have at most 70 characters, so 71 is the first length refused.
    QTest::newRow("boundary longer than 70")
        << "multipart/form-data; boundary=" + QByteArray(71, 'b')
        << imageThenScale(QByteArray(71, 'b'));
    // The boundary parameter is well formed, but any type other than multipart/form-data is
    // refused.
    QTest::newRow("not form data") << "application/json; boundary=XyZ"_ba << imageThenScale("XyZ");
}

void TestMultipartFormData::rejectedBodies()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);

    const ParsedFormData form = parseFormData(contentType, body);

    QVERIFY(!form.isValid());
    // A failed parse must also leave the part list empty.
    QVERIFY(form.parts.isEmpty());
}

void TestMultipartFormData::partHeaders()
{
    const ParsedFormData form = parseFormData(formDataType, imageThenScale("XyZ"));

    QCOMPARE(form.parts.size(), 2);
    const FormDataPart &image = form.parts[0];
    QCOMPARE(image.fileName, std::optional<QByteArray>("IMG_2040.jpeg"));
    QCOMPARE(image.contentType, "image/jpeg"_ba);
    // headers keeps each raw header as a name and value pair in order of arrival; index 1 is the
    // image's second header, with its original spelling.
    QCOMPARE(image.headers.size(), 2);
    QCOMPARE(image.headers[1], std::pair("Content-Type"_ba, "image/jpeg"_ba));
    const FormDataPart &scale = form.parts[1];
    QVERIFY(!scale.fileName.has_value());
    QVERIFY(scale.contentType.isEmpty());
    // The scale part has only its Content-Disposition header, so it has no filename and an empty
    // content type.
    QCOMPARE(scale.headers.size(), 1);
}

QTEST_GUILESS_MAIN(TestMultipartFormData)
#include "tst_multipartformdata.moc"
