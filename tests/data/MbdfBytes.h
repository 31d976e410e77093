#pragma once
// Block data file bytes made by hand from the layout, apart from the library, and the small
// file helpers the tests share.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

using Bytes = std::vector<uint8_t>;

inline void putBE(Bytes& b, uint32_t v, int size = 4)
{
    for (int i = size - 1; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

inline void putField(Bytes& b, const std::string& s, size_t width)
{
    for (size_t i = 0; i < width; ++i) b.push_back(i < s.size() ? uint8_t(s[i]) : 0);
}

inline Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One block: 24 bytes of tag and sub-tag, the sizes (as given, or the areas' own), the
// reserved word, then both areas padded to 4.
inline Bytes rawBlock(const std::string& tag, const std::string& subTag, const Bytes& option, const Bytes& data,
                      int64_t optionSize = -1, int64_t dataSize = -1)
{
    Bytes b;
    if (subTag.empty()) {
        putField(b, tag, 24);
    } else {
        putField(b, tag, 12);
        putField(b, subTag, 12);
    }
    putBE(b, optionSize < 0 ? uint32_t(option.size()) : uint32_t(optionSize));
    putBE(b, dataSize < 0 ? uint32_t(data.size()) : uint32_t(dataSize));
    putBE(b, 0);
    b = b + option;
    b.resize(b.size() + (4 - option.size() % 4) % 4, 0);
    b = b + data;
    b.resize(b.size() + (4 - data.size() % 4) % 4, 0);
    return b;
}

inline Bytes topOption(const Bytes& uuid)
{
    Bytes o;
    putField(o, "TK46", 16);
    putBE(o, 0);
    return o + uuid;
}

inline Bytes rawTop(const std::string& fileType, const Bytes& uuid)
{
    return rawBlock("#RUVAKA MBDF", fileType, topOption(uuid), {});
}
inline Bytes rawEnd() { return rawBlock("#END", "", {}, {}); }

inline Bytes fixedUuid()
{
    Bytes u;
    for (int i = 0; i < 16; ++i) u.push_back(uint8_t(0xA0 + i));
    return u;
}

// A fresh folder below the temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        char pattern[] = "/tmp/tk-data-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Names in the folder, sorted.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(path_.c_str())) {
            while (dirent* e = ::readdir(d)) {
                const std::string n = e->d_name;
                if (n != "." && n != "..") names.push_back(n);
            }
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

inline Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& b)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
