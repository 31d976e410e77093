#pragma once
// Host hooks of the mixer model. This program is a single task (1) with no real locking;
// detail words are kept for tasks 2, 1, 3 and 5.

#include <cstdint>

class CsmdPlatform {
public:
    CsmdPlatform();

    uint32_t MemoryAccessLock(uint32_t key) { return 0; }
    uint32_t MemoryAccessUnlock(uint32_t key) { return 0; }
    static uint32_t GetTaskId() { return 1; }
    static uint32_t GetEventFlgPtn() { return 0x80000000u; }
    static void SetEventFlg(uint32_t task, uint32_t bits) {}
    void SetSubFlg(uint32_t task, uint32_t bits);
    uint32_t GetSubFlg(uint32_t task, uint32_t* out);
    static uint32_t GetBlkAsgnTskNum() { return 2; }
    static uint16_t SearchBlkAsgnTskId(uint32_t task);

private:
    struct SubFlg {
        uint16_t task;
        uint32_t word;
    };
    SubFlg m_subFlgTbl[4];
    uint32_t* subFlgWord(uint32_t task);
};
