/*
 * Reads a JSON document from a file with jsoncpp, keeping its comments, and writes it back with
 * three-space indentation and every comment. Load replaces the root only when the whole text
 * parses, and records why it did not otherwise. Root turns a never-loaded document into an empty
 * object and marks it loaded, so Root followed by Save writes a new file. Save and Text both use
 * the same styled writer.
 */
#include "content/CJsonFile.h"

#include <json/reader.h>
#include <json/writer.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace lumicord {

bool CJsonFile::Load(const std::string& path) {
    // Binary mode keeps the bytes as they are, with no line-ending translation, before the parser
    // sees them.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        m_lastError = "cannot open " + path;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // An empty file gets its own message rather than the parser's.
    if (text.empty()) {
        m_lastError = "empty file " + path;
        return false;
    }
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    // Limits nesting depth, so a deeply nested document fails to parse instead of recursing
    // without bound.
    builder["stackLimit"] = 256;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    bool parsed = false;
    // A parser exception becomes the same false result as a parse error, with its message as the
    // error text.
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const Json::Exception& error) {
        errors = error.what();
    }
    if (!parsed) {
        m_lastError = errors;
        return false;
    }
    // The previous root and loaded flag change only here, so a failed Load leaves an earlier
    // document in place.
    m_root = std::move(root);
    m_loaded = true;
    return true;
}

Json::Value& CJsonFile::Root() {
    if (!m_loaded) {
        m_root = Json::Value(Json::objectValue);
        m_loaded = true;
    }
    return m_root;
}

std::string CJsonFile::Text() const {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    builder["commentStyle"] = "All";
    builder["emitUTF8"] = true;
    // The writer emits no final newline, so one is added.
    return Json::writeString(builder, m_root) + "\n";
}

bool CJsonFile::Save(const std::string& path) const {
    if (!m_loaded)
        return false;
    const std::string text = Text();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    // Closing first flushes the buffer, so a failed write also shows up in fail().
    return !file.fail();
}

} // namespace lumicord
