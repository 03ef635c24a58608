// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/OdfPackage.h"

#include <QtEndian>

#include <zlib.h>

namespace {

// Reads and writes zip archives held wholly in memory, with zlib doing the compression. Reading
// goes from the end record to the central directory, and from each directory header to the entry's
// local header and data, giving up at the first thing that does not fit. Writing fills the local
// entries and the directory side by side, then joins them and closes with the end record. Numbers
// pass through the little-endian helpers, so the machine's own byte order does not matter.
constexpr quint32 centralSignature = 0x02014b50;
constexpr quint32 endSignature = 0x06054b50;
constexpr quint32 localSignature = 0x04034b50;
constexpr int endRecordSize = 22;

// Checks no bounds: the caller makes sure first that the bytes read lie inside the array. The same
// holds for read32().
quint16 read16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 read32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

void put16(QByteArray &bytes, quint16 value)
{
    char little[2];
    qToLittleEndian(value, little);
    bytes.append(little, 2);
}

void put32(QByteArray &bytes, quint32 value)
{
    char little[4];
    qToLittleEndian(value, little);
    bytes.append(little, 4);
}

std::optional<QByteArray> inflateRaw(const QByteArray &compressed, qsizetype size)
{
    // Exactly the size the directory declares: a longer stream never reaches Z_STREAM_END in this
    // space, and a shorter one fails the total_out check.
    QByteArray out(size, Qt::Uninitialized);
    z_stream stream{};
    // Negative window bits tell zlib to expect bare deflate data, without its own header and
    // trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (status != Z_STREAM_END || stream.total_out != uLong(size))
        return std::nullopt;
    return out;
}

// Raw deflate, as zip entries hold it; empty when zlib fails.
std::optional<QByteArray> deflateRaw(const QByteArray &bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound() gives the most the output can take, so one call with Z_FINISH has room to end
    // the stream; the unused rest is cut off below.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const uLong written = stream.total_out;
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.truncate(qsizetype(written));
    return out;
}

quint32 checksum(const QByteArray &bytes)
{
    return quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

} // namespace

std::optional<QList<OdfPackage::Entry>> OdfPackage::read(const QByteArray &zip)
{
    // An archive without a comment ends with its end record.
    if (zip.size() < endRecordSize || read32(zip, zip.size() - endRecordSize) != endSignature)
        return std::nullopt;
    // Headers and data must all lie before the end record, so this is the limit for the checks
    // below.
    const qsizetype end = zip.size() - endRecordSize;
    const quint16 count = read16(zip, end + 10);
    qsizetype at = read32(zip, end + 16);

    QList<Entry> entries;
    for (quint16 index = 0; index < count; ++index) {
        if (at + 46 > end || read32(zip, at) != centralSignature)
            return std::nullopt;
        const quint16 method = read16(zip, at + 10);
        // The checksum and sizes come from the directory, because a local header may hold zeros
        // for them when they were only known after the data was written.
        const quint32 crc = read32(zip, at + 16);
        const quint32 compressedSize = read32(zip, at + 20);
        const quint32 size = read32(zip, at + 24);
        const quint16 nameLength = read16(zip, at + 28);
        const quint16 extraLength = read16(zip, at + 30);
        const quint16 commentLength = read16(zip, at + 32);
        const quint32 local = read32(zip, at + 42);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        // Steps over the fixed 46 bytes and the three variable fields to the next header: for
        // "content.xml" with no extra field or comment, 46 + 11 = 57 bytes.
        at += 46 + nameLength + extraLength + commentLength;

        if (qsizetype(local) + 30 > end || read32(zip, local) != localSignature)
            return std::nullopt;
        // The local header's own lengths count here, since its extra field may differ in size from
        // the directory's.
        const qsizetype data = local + 30 + read16(zip, local + 26) + read16(zip, local + 28);
        if (data + qsizetype(compressedSize) > end)
            return std::nullopt;
        const QByteArray stored = zip.mid(data, compressedSize);
        std::optional<QByteArray> bytes;
        if (method == 0)
            bytes = stored;
        else if (method == Z_DEFLATED)
            bytes = inflateRaw(stored, size);
        // A method other than stored or deflated has left bytes unset, so it is refused here
        // together with failed inflation and a wrong checksum.
        if (!bytes || checksum(*bytes) != crc)
            return std::nullopt;
        entries.append({name, *bytes});
    }
    return entries;
}

QByteArray OdfPackage::write(const QList<Entry> &entries)
{
    QByteArray zip;
    QByteArray directory;
    // 1 January 2000, 00:00: the archive's bytes depend on the text alone.
    const quint16 date = (20 << 9) | (1 << 5) | 1;
    for (const auto &[name, bytes] : entries) {
        const QByteArray encodedName = name.toUtf8();
        const quint32 crc = checksum(bytes);
        // OpenDocument readers find the type in the first entry's bytes, so
        // "mimetype" stays stored; the rest is deflated.
        std::optional<QByteArray> deflated;
        if (name != u"mimetype")
            deflated = deflateRaw(bytes);
        // When deflating fails the entry is stored as it is, and the method field below follows
        // the same condition.
        const QByteArray &data = deflated ? *deflated : bytes;
        // Taken before the local header is appended, so it points at that header, where read()
        // looks for it.
        const quint32 offset = quint32(zip.size());
        // The two headers share most of their fields in the same order, so one pass writes each;
        // the central branches add what only the directory has.
        for (QByteArray *header : {&zip, &directory}) {
            const bool central = header == &directory;
            put32(*header, central ? centralSignature : localSignature);
            if (central)
                put16(*header, 20); // made by
            put16(*header, 20); // needed to extract
            put16(*header, 1 << 11); // names in UTF-8
            put16(*header, deflated ? Z_DEFLATED : 0); // method
            put16(*header, 0); // time
            put16(*header, date);
            put32(*header, crc);
            put32(*header, quint32(data.size()));
            put32(*header, quint32(bytes.size()));
            put16(*header, quint16(encodedName.size()));
            put16(*header, 0); // extra
            if (central) {
                put16(*header, 0); // comment
                put16(*header, 0); // disk
                put16(*header, 0); // internal attributes
                put32(*header, 0); // external attributes
                put32(*header, offset);
            }
            header->append(encodedName);
        }
        zip.append(data);
    }
    // Has to be taken before the directory is appended, as the end record must give the
    // directory's start.
    const quint32 directoryOffset = quint32(zip.size());
    zip.append(directory);
    put32(zip, endSignature);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, quint16(entries.size()));
    put16(zip, quint16(entries.size()));
    put32(zip, quint32(directory.size()));
    put32(zip, directoryOffset);
    // No archive comment: the end record stays at 22 bytes, which read() counts back from the end.
    put16(zip, 0);
    return zip;
}
