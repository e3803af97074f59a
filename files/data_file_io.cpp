/*
 * Connects the data file's byte reader and writer to the file system. A load reads the whole file,
 * up to kMaxDataFileBytes, and parses it with the path as the file name. A save builds the bytes
 * first, so a refused memo writes nothing, and then replaces the file through a durable write.
 * Each failure becomes a FileError that carries the operation, the path and, where the system gave
 * one, its error number.
 */
#include "files/data_file.h"
#include "files/durable_write.h"
#include "files/small_file.h"

namespace korimet {

namespace {

// The whole file, or why not. The path goes to the system unchanged.
std::optional<std::string> readWholeFile(const std::string& path, FileKinds kinds,
                                         FileError& error) {
    SmallFileRead read = readSmallFile(path, kMaxDataFileBytes, kinds);
    if (read.bytes) return std::move(read.bytes);
    error.operation = FileOperation::Read;
    error.path = path;
    error.systemError = read.systemError;
    // A missing result without a named problem is reported as CannotOpen too, so a failed read
    // always carries a code.
    switch (read.problem) {
        case SmallFileProblem::NotAFile:
            error.code = FileErrorCode::NotAFile;
            break;
        case SmallFileProblem::CannotRead:
            error.code = FileErrorCode::CannotRead;
            break;
        case SmallFileProblem::TooLarge:
            error.code = FileErrorCode::TooLarge;
            break;
        case SmallFileProblem::None:
        case SmallFileProblem::CannotOpen:
            error.code = FileErrorCode::CannotOpen;
            break;
    }
    return std::nullopt;
}

}  // namespace

DataFileReadResult loadDataFile(const std::string& path, MemoField memo, FileKinds kinds) {
    DataFileReadResult result;
    const auto bytes = readWholeFile(path, kinds, result.error);
    if (!bytes) return result;
    return readDataFileBytes(*bytes, path, memo);
}

DataFileReadResult loadDataFileKeepingBytes(const std::string& path, std::string& bytes,
                                            MemoField memo, FileKinds kinds) {
    DataFileReadResult result;
    std::optional<std::string> read = readWholeFile(path, kinds, result.error);
    // The caller's string is emptied on failure and otherwise parsed in place, so the kept copy is
    // the very bytes that were checked.
    bytes = read ? std::move(*read) : std::string();
    if (!read) return result;
    return readDataFileBytes(bytes, path, memo);
}

DataFileReadResult loadTemplateFile(const std::string& path, const LapData& base) {
    DataFileReadResult result;
    const auto bytes = readWholeFile(path, FileKinds::RegularOnly, result.error);
    if (!bytes) return result;
    return readTemplate(*bytes, path, base);
}

SaveResult saveDataFile(const std::string& path, const LapData& data, std::string_view memo) {
    SaveResult result;
    const DataFileWriteResult bytes = writeDataFileBytes(data, memo);
    if (!bytes) {
        result.error = bytes.error;
        // The writer's error has no path; the save adds it here.
        result.error.path = path;
        return result;
    }
    const DurableWrite written = writeFileDurably(path, *bytes.bytes, ExistingFile::Replace);
    // Tested before the general failure, since NotAFile is not Written either and would otherwise
    // be reported as a create or write failure.
    if (written.status == DurableWrite::Status::NotAFile) {
        result.error.code = FileErrorCode::NotAFile;
        result.error.operation = FileOperation::Save;
        result.error.path = path;
        return result;
    }
    if (!written) {
        result.error.code =
            written.created ? FileErrorCode::CannotWrite : FileErrorCode::CannotCreate;
        result.error.operation = FileOperation::Save;
        result.error.path = path;
        result.error.systemError = written.error;
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace korimet
