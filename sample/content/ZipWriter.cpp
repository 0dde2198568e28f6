#include "sample/content/ZipWriter.h"

#include "platform/base/Errors.h"
#include "platform/io/File.h"
#include "platform/io/PackageUrl.h"

#include <cstdio>
#include <set>
#include <zip.h>
#include <zlib.h>

namespace sample {
namespace {

std::string ZipError(zip_t* archive) {
    return archive ? zip_strerror(archive) : "unknown error";
}

// Whether deflating the bytes (as the archive would, at the default level) makes them smaller.
bool ShrinksWhenDeflated(const io::Bytes& bytes) {
    if (bytes.empty()) {
        return false;
    }
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return false; // out of memory: storing is always right
    }
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    // Only the size matters: the output goes round one small buffer, and counting stops as soon
    // as it reaches the input's size.
    unsigned char sink[16384];
    std::size_t produced = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END && produced < bytes.size()) {
        stream.next_out = sink;
        stream.avail_out = sizeof sink;
        rc = deflate(&stream, Z_FINISH);
        produced += sizeof sink - stream.avail_out;
        if (rc == Z_STREAM_ERROR) {
            break;
        }
    }
    deflateEnd(&stream);
    return rc == Z_STREAM_END && produced < bytes.size();
}

} // namespace

io::Bytes ToBytes(std::string_view text) {
    return io::Bytes(text.begin(), text.end());
}

void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    if (entries.empty()) {
        // libzip writes no file at all for an empty archive.
        throw engine::ArgumentException("An archive needs at least one entry.", "entries");
    }
    std::set<std::string_view> seen;
    for (const ZipEntry& entry : entries) {
        if (!io::IsSafeStoredName(entry.name)) {
            throw engine::ArgumentException("Unusable archive entry name: \"" + entry.name + "\"",
                                            "entries");
        }
        if (!seen.insert(entry.name).second) {
            throw engine::ArgumentException("Repeated archive entry name: \"" + entry.name + "\"",
                                            "entries");
        }
    }

    // Written to a temporary name first so that a failed build never leaves a half archive
    // under the real name.
    const std::string temporary = path + ".part";
    std::remove(temporary.c_str());
    int error = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        const std::string text = zip_error_strerror(&details);
        zip_error_fini(&details);
        throw engine::IOException("Cannot create archive " + path + ": " + text);
    }
    for (const ZipEntry& entry : entries) {
        // The buffers outlive zip_close, which is when libzip reads them.
        zip_source_t* source =
            zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = source == nullptr
                                      ? -1
                                      : zip_file_add(archive, entry.name.c_str(), source,
                                                     ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        const bool added =
            index >= 0 && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                                   ShrinksWhenDeflated(entry.bytes) ? ZIP_CM_DEFLATE
                                                                                    : ZIP_CM_STORE,
                                                   0) == 0;
        if (!added) {
            const std::string text = ZipError(archive);
            if (source != nullptr && index < 0) {
                zip_source_free(source);
            }
            zip_discard(archive);
            throw engine::IOException("Cannot add " + entry.name + " to archive " + path + ": " +
                                      text);
        }
    }
    if (zip_close(archive) != 0) {
        const std::string text = ZipError(archive);
        zip_discard(archive);
        std::remove(temporary.c_str());
        throw engine::IOException("Cannot write archive " + path + ": " + text);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw engine::IOException("Cannot move archive into place: " + path);
    }
}

io::Bytes ZipBytes(const std::string& scratch, const std::vector<ZipEntry>& entries) {
    WriteZip(scratch, entries);
    io::Bytes bytes = io::File::ReadAllBytes(scratch);
    io::File::Delete(scratch);
    return bytes;
}

} // namespace sample
