/*
 * Keeps one word of pending bits for each listed task: SetSubFlg gathers bits, GetSubFlg hands
 * them over and clears them, and bits for an unlisted task are dropped.
 */
#include "mixer/model/CsmdPlatform.h"

CsmdPlatform::CsmdPlatform() : m_subFlgTbl{{2, 0}, {1, 0}, {3, 0}, {5, 0}} {}

uint32_t* CsmdPlatform::subFlgWord(uint32_t task)
{
    for (SubFlg& e : m_subFlgTbl) {
        if (e.task == task) {
            return &e.word;
        }
    }
    return nullptr;
}

void CsmdPlatform::SetSubFlg(uint32_t task, uint32_t bits)
{
    if (uint32_t* w = subFlgWord(task)) {
        *w |= bits;
    }
}

uint32_t CsmdPlatform::GetSubFlg(uint32_t task, uint32_t* out)
{
    uint32_t* w = subFlgWord(task);
    if (out) {
        *out = w ? *w : 0;
    }
    if (w) {
        *w = 0;
    }
    return 0;
}

uint16_t CsmdPlatform::SearchBlkAsgnTskId(uint32_t task)
{
    // 0xFFFF tells the caller that the task has no index.
    return task == 2 ? 0 : (task == 1 ? 1 : 0xFFFF);
}
