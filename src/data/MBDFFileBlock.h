#pragma once
// "#FILE": one file or folder of the local file system carried inside a block data file.
// Option (8 + N bytes): u16 N (name length), 0, scramble mask, u32 attributes, then the name
// XORed with the mask. Data: the file's bytes XORed with the mask and, when the compressed
// bit is set, deflated into one zlib stream. The uncompressed size is not stored.
//
// Everything read from a block is outside input: export refuses names that would leave the
// destination folder, demands a complete stream, stops at a size cap, never applies the
// executable bit, and writes each file through the safe save so a failure leaves nothing half
// written behind.
#include <memory>
#include <string>

#include "data/MBDFAbstractBlock.h"

namespace FILECACHE {

struct StreamHandle;

class MBDFFileBlock : public MBDFAbstractBlock {
public:
    static constexpr const char* kTag = "#FILE";
    // 0 stores the bytes; 1 to 10 deflate with increasing effort (10 is deflate's best).
    enum CompressionLevel : uint32_t { NoCompression = 0, DefaultCompression = 6, BestCompression = 10 };
    enum Attribute : uint32_t {
        ReadOnly = 0x01,
        Hidden = 0x02,
        Executable = 0x04,
        Compressed = 0x08,
        Directory = 0x80,
    };
    // No entry may inflate past this, whatever its stream claims.
    static constexpr uint64_t kMaxInflatedSize = 64ull * 1024 * 1024;
    // The piece size for reading, writing, deflating and inflating an entry's bytes.
    static constexpr uint32_t kWorkBufferSize = 256 * 1024;

    static MBDFResult useThisBlock();

    MBDFFileBlock();
    ~MBDFFileBlock() override;
    MBDFFileBlock(const MBDFFileBlock& other);
    MBDFFileBlock& operator=(const MBDFFileBlock& other);

    // Copies the source folder and level too when other is a file block, so a copy of a block
    // described without importing can still be written.
    [[nodiscard]] MBDFResult initialize(const MBDFAbstractBlock& other, bool deepCopy) override;
    [[nodiscard]] MBDFResult initialize(const void* buffer, uint32_t length, uint32_t& consumed) override;
    // Describes dir/name. With importNow the data is loaded now; without, it is read from the
    // file when the block is written. The last argument is unused.
    [[nodiscard]] virtual MBDFResult initialize(const char* subTag, bool isDir, const char* dir, const char* name,
                                                bool importNow, uint32_t level, uint8_t mask,
                                                uint32_t reserved = 0);
    [[nodiscard]] MBDFResult importFile(const char* dir, const char* name, uint32_t level, uint8_t mask);
    // The data importFile would hold for dir/name: an aligned buffer with zeroed padding, and
    // the count of data bytes. Touches no block, so files can be read side by side.
    [[nodiscard]] static MBDFResult readPayload(const char* dir, const char* name, uint32_t level, uint8_t mask,
                                                std::unique_ptr<uint8_t[]>& payload, uint64_t& size);
    // Writes the content below destDir under fileName().
    [[nodiscard]] MBDFResult exportFile(const char* destDir) const;

    // The data of this kind is set only by initialize and importFile: always 0x80000000.
    [[nodiscard]] MBDFResult setData(const void* buffer, uint32_t size) override;
    MBDFResult clear() override;
    bool isValid() const override;
    uint32_t blockTagLength() const override { return 12; }
    [[nodiscard]] MBDFResult writeToFile(FileAccessor& file) override;

    // Empty when the block is not valid.
    std::string fileName() const;
    uint32_t attribute() const;
    bool isReadOnly() const { return (attribute() & ReadOnly) != 0; }
    bool isHidden() const { return (attribute() & Hidden) != 0; }
    bool isExecutable() const { return (attribute() & Executable) != 0; }
    bool isCompressed() const { return (attribute() & Compressed) != 0; }
    bool isDir() const { return (attribute() & Directory) != 0; }
    uint8_t scrambleMask() const;
    [[nodiscard]] MBDFResult setAttribute(bool readOnly, bool hidden, bool executable);
    uint32_t compressionLevel() const { return m_level; }
    const std::string& sourceDirectory() const { return m_sourceDir; }

    static std::string makeFullPath(const char* dir, const char* name);
    // Whether a stored name may become a file name below a folder: not empty, not "." or
    // "..", no slash, backslash or NUL (so neither absolute nor a path).
    static bool isSafeEntryName(const std::string& name);
    // Checks the entry's name, makes destDir and gives the path the entry is exported to.
    [[nodiscard]] MBDFResult prepareExportTarget(const char* destDir, std::string& target) const;

    // Streaming read of a block in a block data file, without holding its data.
    [[nodiscard]] MBDFResult streamOpenFile(StreamHandle** handle, FileAccessor& file);
    [[nodiscard]] MBDFResult streamReadFile(void* buffer, uint32_t& produced, uint32_t capacity, FileAccessor& file,
                                            StreamHandle* handle);
    [[nodiscard]] MBDFResult streamCloseFile(StreamHandle* handle, FileAccessor& file);
    [[nodiscard]] MBDFResult streamExportFile(const char* destDir, FileAccessor& file);
    // Makes, inside destDir, every folder named by a prefix of path ending at a slash. path is
    // relative to destDir: an absolute path or a ".." component is refused with
    // MBDF_E_FORMAT before anything is made.
    [[nodiscard]] static MBDFResult createSubDirectories(const char* destDir, const char* path);

protected:
    // The data writeToFile stores for a block described without importing: read and deflated
    // from the described file now. A kind may hand over bytes it made beforehand instead.
    [[nodiscard]] virtual MBDFResult sourcePayload(std::unique_ptr<uint8_t[]>& payload, uint64_t& size);

private:
    void resetOwnMembers();
    void setAttributeWord(uint32_t value);

    std::string m_sourceDir;
    uint32_t m_level = DefaultCompression;
    // Set when initialize described a file to be read at write time.
    bool m_hasSource = false;
};

}  // namespace FILECACHE
