/*
 * The music tracks the content builder composes, with their lengths and channel counts.
 */
#pragma once

struct STMusicTrackInfo
{
    const char* name; // entry of "music.cvk"
    float seconds;
    int channels;
    int frequency;
};

int GetMusicTrackCount();
const STMusicTrackInfo& GetMusicTrackInfo(int index);
