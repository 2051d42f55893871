// Little-endian fields of the Windows file formats the generators write (BMP, ICO).
#pragma once

#include <cstdint>
#include <vector>

inline void Put16(std::vector<std::uint8_t>& Out, unsigned Value)
{
    Out.push_back(static_cast<std::uint8_t>(Value & 0xFF));
    Out.push_back(static_cast<std::uint8_t>((Value >> 8) & 0xFF));
}

inline void Put32(std::vector<std::uint8_t>& Out, std::uint32_t Value)
{
    Put16(Out, Value & 0xFFFF);
    Put16(Out, Value >> 16);
}
