#pragma once

// Small file helpers the data-model tests share.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "mixer/model/CsmdApi.h"
#include "mixer/model/SmdChunkLists.h"
#include "mixer/model/SmdItemTable.h"

namespace data_models_test {

// The whole file, or nothing when it cannot be read.
inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lowers the file-size limit for the scope, so that every save of more than a few bytes fails.
struct FileSizeLimit {
    rlimit old{};
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit low = old;
        low.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

// A library chunk as an older version wrote it, listing fewer items: the chunk's items less
// those in `dropped` (and any channel group left empty), with the values of a model at its
// defaults but for `values` (channel 0). Empty when the model refuses.
inline std::vector<uint8_t> chunkWithout(const char* chunk, std::initializer_list<SmdItem> dropped,
                                         std::initializer_list<std::pair<SmdItem, int32_t>> values)
{
    std::vector<uint8_t> image(SMD_MIXER_SIZE, 0);
    CsmdApi api(smd_GetMixerAdr(), image.data(), SMD_MIXER_SIZE, 1);
    for (const auto& [item, value] : values) {
        uint32_t v = uint32_t(value);
        if (smdFailed(api.SetItemData(1, 6, 0, &v, smdItem(item), 0))) {
            return {};
        }
    }
    std::vector<T_FILE_ITEM> list;
    for (const T_FILE_ITEM* e = smd_model_GetChunkItems(chunk); e != nullptr && e->Kind != 0; ++e) {
        const bool drop = e->Item != nullptr && std::any_of(dropped.begin(), dropped.end(), [&](SmdItem d) {
                              return smdItem(d) == e->Item;
                          });
        if (drop) {
            continue;
        }
        // A channel group whose items were all dropped goes too.
        if (e->Item == nullptr && !list.empty() && list.back().Item == nullptr) {
            list.pop_back();
        }
        list.push_back(*e);
    }
    if (!list.empty() && list.back().Item == nullptr) {
        list.pop_back();
    }
    list.push_back(T_FILE_ITEM{0, 0, nullptr});
    uint32_t size = 0;
    if (smdFailed(api.GetCnvFileDataSize(&size, SMD_FORMAT_VERSION, list.data(), 0xFFFF))) {
        return {};
    }
    std::vector<uint8_t> out(size, 0);
    if (smdFailed(api.GetCnvFileData(out.data(), size, chunk, 0, SMD_FORMAT_VERSION, list.data(), 0xFFFF))) {
        return {};
    }
    return out;
}

}  // namespace data_models_test
