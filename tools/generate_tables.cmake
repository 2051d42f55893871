# Generates the astronomical library's compiled-in coefficient tables from the
# published tables kept as text in astro/data/. A CMake script rather than a compiled
# host program, so that cross builds (the Windows build with mingw-w64) run it too.
#
#   cmake -DTABLES=vsop87d -DINPUT=vsop87d_earth.tsv -DOUTPUT=vsop87d_earth_tables.cpp
#         -P generate_tables.cmake
#       The VSOP87 version D series of the Earth (Bretagnon & Francou 1988, the
#       published file VSOP87D.ear), 17 series of L, B and R.
#   cmake -DTABLES=moon -DINPUT=moon_terms_lr.tsv -DINPUT_B=moon_terms_b.tsv
#         -DOUTPUT=moon_tables.cpp -P generate_tables.cmake
#       The 60 + 60 periodic terms of the Moon of Meeus, Astronomical Algorithms,
#       2nd ed., Tables 47.A and 47.B.
#   cmake -DTABLES=delta_t -DINPUT=delta_t_spline.tsv -DOUTPUT=delta_t_tables.cpp
#         -P generate_tables.cmake
#       The cubic spline of Delta T of Stephenson, Morrison and Hohenkerk (2016,
#       addendum 2020): contiguous segments Y0..Y1 with the coefficients A0..A3.
#   cmake -DTABLES=constellations -DINPUT=constellation_bounds_b1875.txt
#         -DINPUT_B=constellation_names.txt -DOUTPUT=constellation_tables.cpp
#         -P generate_tables.cmake
#       The 88 IAU constellations (abbreviation and Latin name) and the 357 rows of
#       their boundaries for B1875.0 of Roman (1987), CDS catalogue VI/42, in the
#       catalogue's order; every row's abbreviation one of the names.
#
# Every figure reaches the C++ source as the decimal text of the input: the VSOP87
# amplitude is scaled by 10^8 by moving its decimal point, so that "0.03341656456"
# becomes the literal 3341656.456L and the compiler rounds the exact decimal to the
# nearest long double once; no arithmetic touches a figure here. A file that does not
# have exactly the published shape (term counts, term indices 0, 1, ... in order, well
# formed lines) is refused with FATAL_ERROR and nothing is written.
cmake_minimum_required(VERSION 3.25)

# The published term counts of VSOP87D.ear, series by series (coordinate and power of
# tau). The Earth has no latitude series of power 5.
set(VSOP_SERIES L0 L1 L2 L3 L4 L5 B0 B1 B2 B3 B4 R0 R1 R2 R3 R4 R5)
set(VSOP_COUNT_L0 559)
set(VSOP_COUNT_L1 341)
set(VSOP_COUNT_L2 142)
set(VSOP_COUNT_L3 22)
set(VSOP_COUNT_L4 11)
set(VSOP_COUNT_L5 5)
set(VSOP_COUNT_B0 184)
set(VSOP_COUNT_B1 99)
set(VSOP_COUNT_B2 49)
set(VSOP_COUNT_B3 11)
set(VSOP_COUNT_B4 5)
set(VSOP_COUNT_R0 526)
set(VSOP_COUNT_R1 292)
set(VSOP_COUNT_R2 139)
set(VSOP_COUNT_R3 27)
set(VSOP_COUNT_R4 10)
set(VSOP_COUNT_R5 3)
set(VSOP_TOTAL 2425)

# Rows of each lunar table.
set(MOON_ROWS 60)

set(TOOL_NAME "tools/generate_tables.cmake")

function(refuse file message)
  message(FATAL_ERROR "generate_tables: ${file}: ${message}; no tables written")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/text_lists.cmake)

# The input's own header comments, carried into the generated source as its provenance.
function(provenance_comment line out)
  restore_text("${line}" line)
  string(REGEX REPLACE "^#" "//" line "${line}")
  set(${out} "${line}\n" PARENT_SCOPE)
endfunction()

# An integer's decimal text without leading zeros (a leading zero would make an octal
# literal in C++).
function(plain_integer text out)
  if(NOT text MATCHES "^(-?)0*([0-9]+)$")
    message(FATAL_ERROR "generate_tables: \"${text}\" is not an integer")
  endif()
  set(${out} "${CMAKE_MATCH_1}${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

function(write_output text)
  get_filename_component(dir "${OUTPUT}" DIRECTORY)
  if(dir)
    file(MAKE_DIRECTORY "${dir}")
  endif()
  # Written beside the target and renamed, so that an interrupted run leaves no half file.
  file(WRITE "${OUTPUT}.tmp" "${text}")
  file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
endfunction()

# table_lines(FILE HEADER DATA NUMBERS): the lines of a data file. The comment lines
# before the first data line become HEADER, the input's provenance for the generated
# source; every data line goes into DATA with its line number in NUMBERS. Blank lines
# and later comments are passed over.
function(table_lines file header_var data_var numbers_var)
  read_lines("${file}" lines)
  set(header "")
  set(data "")
  set(numbers "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line STREQUAL "")
      continue()
    endif()
    if(line MATCHES "^#")
      if(NOT numbers)
        provenance_comment("${line}" comment)
        string(APPEND header "${comment}")
      endif()
      continue()
    endif()
    list(APPEND data "${line}")
    list(APPEND numbers ${number})
  endforeach()
  set(${header_var} "${header}" PARENT_SCOPE)
  set(${data_var} "${data}" PARENT_SCOPE)
  set(${numbers_var} "${numbers}" PARENT_SCOPE)
endfunction()

# ---------------------------------------------------------------------------------
# VSOP87 version D
# ---------------------------------------------------------------------------------
function(generate_vsop87d)
  table_lines("${INPUT}" header lines numbers)
  get_filename_component(input_name "${INPUT}" NAME)
  set(d11 "[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]")
  set(term_regex "^([LBR])\t([0-9]+)\t([0-9]+)\t(-?)([0-9]+)\\.([0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9])([0-9][0-9][0-9])\t(-?[0-9]+\\.${d11})\t(-?[0-9]+\\.${d11})$")
  set(current "")
  set(current_position -1)
  set(total 0)
  foreach(series IN LISTS VSOP_SERIES)
    set(count_${series} 0)
    set(body_${series} "")
  endforeach()
  foreach(line number IN ZIP_LISTS lines numbers)
    if(NOT line MATCHES "${term_regex}")
      restore_text("${line}" shown)
      refuse("${INPUT}" "line ${number} is not a term (coordinate, power, index, A, B, C with eleven decimals): \"${shown}\"")
    endif()
    set(series "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    set(index "${CMAKE_MATCH_3}")
    set(sign "${CMAKE_MATCH_4}")
    set(a_units "${CMAKE_MATCH_5}${CMAKE_MATCH_6}")
    set(a_fraction "${CMAKE_MATCH_7}")
    set(b "${CMAKE_MATCH_8}")
    set(c "${CMAKE_MATCH_9}")
    if(NOT series STREQUAL current)
      list(FIND VSOP_SERIES "${series}" position)
      if(position EQUAL -1)
        refuse("${INPUT}" "line ${number}: the Earth has no series ${series}")
      endif()
      if(position LESS_EQUAL current_position)
        refuse("${INPUT}" "line ${number}: series ${series} out of the published order (after ${current})")
      endif()
      set(current "${series}")
      set(current_position ${position})
    endif()
    plain_integer("${index}" index)
    if(NOT index EQUAL count_${series})
      refuse("${INPUT}" "line ${number}: term index ${index} of series ${series}, expected ${count_${series}}")
    endif()
    math(EXPR count_${series} "${count_${series}} + 1")
    math(EXPR total "${total} + 1")
    # A times 10^8: the first eight decimals join the units, three stay decimals.
    plain_integer("${a_units}" a_units)
    string(APPEND body_${series} "    {${sign}${a_units}.${a_fraction}L, ${b}L, ${c}L},\n")
  endforeach()
  foreach(series IN LISTS VSOP_SERIES)
    if(NOT count_${series} EQUAL VSOP_COUNT_${series})
      refuse("${INPUT}" "series ${series} has ${count_${series}} terms, the published series ${VSOP_COUNT_${series}}")
    endif()
  endforeach()
  if(NOT total EQUAL VSOP_TOTAL)
    refuse("${INPUT}" "${total} terms, the published series ${VSOP_TOTAL}")
  endif()

  set(out "// Generated by ${TOOL_NAME} from ${input_name}; do not edit.\n")
  string(APPEND out "//\n${header}//\n")
  string(APPEND out "// Stored: A times 10^8 (10^-8 radian for L and B, 10^-8 AU for R), B in radians,\n")
  string(APPEND out "// C in radians per Julian millennium; each the long double nearest to its decimal.\n\n")
  string(APPEND out "#include \"astro/vsop_tables.h\"\n\n#include <array>\n#include <cstddef>\n#include <iterator>\n\n")
  string(APPEND out "namespace vsop {\n\nnamespace {\n")
  foreach(series IN LISTS VSOP_SERIES)
    string(APPEND out "\nconstexpr TVSOPTerm Earth${series}[] = {\n${body_${series}}};\n")
  endforeach()
  string(APPEND out [=[

// The split form of a series, computed by the compiler from the terms above, and the
// check that every term's parts join to its extended values exactly.
template <std::size_t N>
constexpr std::array<TVSOPSplitTerm, N> Split(const TVSOPTerm (&Terms)[N])
{
    std::array<TVSOPSplitTerm, N> Parts{};
    for (std::size_t i = 0; i < N; ++i)
        Parts[i] = SplitTerm(Terms[i]);
    return Parts;
}

template <std::size_t N>
constexpr bool Exact(const std::array<TVSOPSplitTerm, N>& Parts, const TVSOPTerm (&Terms)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (!JoinsExactly(Parts[i], Terms[i]))
            return false;
    return true;
}
]=])
  foreach(series IN LISTS VSOP_SERIES)
    string(APPEND out "\nconstexpr std::array<TVSOPSplitTerm, std::size(Earth${series})> Earth${series}Split = Split(Earth${series});\n")
    string(APPEND out "static_assert(Exact(Earth${series}Split, Earth${series}), \"a term of ${series} does not split exactly\");\n")
  endforeach()
  string(APPEND out "\n}  // namespace\n\n")
  foreach(form IN ITEMS "" Split)
    if(form STREQUAL "Split")
      set(type TVSOPSplitSeries)
      set(data ".data()")
    else()
      set(type TVSOPSeries)
      set(data "")
    endif()
    foreach(coordinate IN ITEMS Longitude Latitude Radius)
      string(SUBSTRING "${coordinate}" 0 1 letter)
      if(coordinate STREQUAL "Latitude")
        set(letter B)
      endif()
      string(APPEND out "extern const ${type} Earth${coordinate}${form}[VSOPPowers] = {\n")
      foreach(power RANGE 0 5)
        if(DEFINED VSOP_COUNT_${letter}${power})
          string(APPEND out "    {Earth${letter}${power}${form}${data}, static_cast<std::int32_t>(std::size(Earth${letter}${power}))},\n")
        else()
          string(APPEND out "    {nullptr, 0},\n")
        endif()
      endforeach()
      string(APPEND out "};\n\n")
    endforeach()
  endforeach()
  string(APPEND out "}  // namespace vsop\n")
  write_output("${out}")
endfunction()

# ---------------------------------------------------------------------------------
# The lunar periodic terms
# ---------------------------------------------------------------------------------

# read_moon_table(FILE SIGMAS OUT_PREFIX): parses one lunar table of MOON_ROWS rows,
# row number (1..), the four multipliers, then SIGMAS coefficients. Sets
# OUT_PREFIX_header, OUT_PREFIX_arguments and OUT_PREFIX_sigma1.. in the caller.
function(read_moon_table file sigmas prefix)
  table_lines("${file}" header lines numbers)
  set(int "(-?[0-9]+)")
  set(regex "^([0-9]+)\t${int}\t${int}\t${int}\t${int}")
  foreach(i RANGE 1 ${sigmas})
    string(APPEND regex "\t${int}")
  endforeach()
  string(APPEND regex "$")
  set(arguments "")
  foreach(i RANGE 1 ${sigmas})
    set(sigma${i} "")
  endforeach()
  set(rows 0)
  foreach(line number IN ZIP_LISTS lines numbers)
    if(NOT line MATCHES "${regex}")
      restore_text("${line}" shown)
      refuse("${file}" "line ${number} is not a row (row number, D, M, M', F and ${sigmas} integer coefficient(s)): \"${shown}\"")
    endif()
    set(fields "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" "${CMAKE_MATCH_3}" "${CMAKE_MATCH_4}" "${CMAKE_MATCH_5}"
               "${CMAKE_MATCH_6}" "${CMAKE_MATCH_7}")
    list(GET fields 0 row)
    plain_integer("${row}" row)
    math(EXPR rows "${rows} + 1")
    if(NOT row EQUAL rows)
      refuse("${file}" "line ${number}: row ${row}, expected row ${rows}")
    endif()
    set(multipliers "")
    foreach(i RANGE 1 4)
      list(GET fields ${i} m)
      plain_integer("${m}" m)
      string(LENGTH "${m}" length)
      if(length GREATER 4 OR m GREATER 127 OR m LESS -128)
        refuse("${file}" "line ${number}: multiplier ${m} does not fit in 8 bits")
      endif()
      list(APPEND multipliers "${m}")
    endforeach()
    list(JOIN multipliers ", " multipliers)
    string(APPEND arguments "    {${multipliers}},  // ${row}\n")
    foreach(i RANGE 1 ${sigmas})
      math(EXPR field "${i} + 4")
      list(GET fields ${field} s)
      plain_integer("${s}" s)
      string(REGEX REPLACE "^-" "" digits "${s}")
      string(LENGTH "${digits}" length)
      if(length GREATER 9)
        refuse("${file}" "line ${number}: coefficient ${s} does not fit in 32 bits")
      endif()
      string(APPEND sigma${i} "    ${s},  // ${row}\n")
    endforeach()
  endforeach()
  if(NOT rows EQUAL MOON_ROWS)
    refuse("${file}" "${rows} rows, the published table ${MOON_ROWS}")
  endif()
  set(${prefix}_header "${header}" PARENT_SCOPE)
  set(${prefix}_arguments "${arguments}" PARENT_SCOPE)
  foreach(i RANGE 1 ${sigmas})
    set(${prefix}_sigma${i} "${sigma${i}}" PARENT_SCOPE)
  endforeach()
endfunction()

function(generate_moon)
  if(NOT DEFINED INPUT_B)
    message(FATAL_ERROR "generate_tables: TABLES=moon needs INPUT (longitude and distance) and INPUT_B (latitude)")
  endif()
  read_moon_table("${INPUT}" 2 lr)
  read_moon_table("${INPUT_B}" 1 b)
  get_filename_component(lr_name "${INPUT}" NAME)
  get_filename_component(b_name "${INPUT_B}" NAME)
  set(out "// Generated by ${TOOL_NAME} from ${lr_name} and ${b_name}; do not edit.\n")
  string(APPEND out "//\n${lr_header}//\n${b_header}\n")
  string(APPEND out "#include \"astro/moon_tables.h\"\n\nnamespace moon {\n\n")
  string(APPEND out "extern const TMoonArguments MoonArgumentsLR[MoonTermCount] = {\n${lr_arguments}};\n\n")
  string(APPEND out "// 0.000001 degree\nextern const std::int32_t MoonSigmaL[MoonTermCount] = {\n${lr_sigma1}};\n\n")
  string(APPEND out "// 0.001 km\nextern const std::int32_t MoonSigmaR[MoonTermCount] = {\n${lr_sigma2}};\n\n")
  string(APPEND out "extern const TMoonArguments MoonArgumentsB[MoonTermCount] = {\n${b_arguments}};\n\n")
  string(APPEND out "// 0.000001 degree\nextern const std::int32_t MoonSigmaB[MoonTermCount] = {\n${b_sigma1}};\n\n")
  string(APPEND out "}  // namespace moon\n")
  write_output("${out}")
endfunction()

# ---------------------------------------------------------------------------------
# Delta T
# ---------------------------------------------------------------------------------
function(generate_delta_t)
  table_lines("${INPUT}" header lines numbers)
  get_filename_component(input_name "${INPUT}" NAME)
  set(num "(-?[0-9]+\\.?[0-9]*)")
  set(regex "^(-?[0-9]+)\t(-?[0-9]+)\t${num}\t${num}\t${num}\t${num}$")
  set(body "")
  set(rows 0)
  set(previous_end "")
  foreach(line number IN ZIP_LISTS lines numbers)
    if(NOT line MATCHES "${regex}")
      restore_text("${line}" shown)
      refuse("${INPUT}" "line ${number} is not a segment (Y0, Y1, A0, A1, A2, A3): \"${shown}\"")
    endif()
    plain_integer("${CMAKE_MATCH_1}" y0)
    plain_integer("${CMAKE_MATCH_2}" y1)
    set(coefficients "${CMAKE_MATCH_3}L, ${CMAKE_MATCH_4}L, ${CMAKE_MATCH_5}L, ${CMAKE_MATCH_6}L")
    if(NOT y1 GREATER y0)
      refuse("${INPUT}" "line ${number}: the segment ${y0}..${y1} is empty")
    endif()
    if(NOT previous_end STREQUAL "" AND NOT y0 EQUAL previous_end)
      refuse("${INPUT}" "line ${number}: the segment starts at ${y0}, the one before ends at ${previous_end}")
    endif()
    set(previous_end ${y1})
    math(EXPR rows "${rows} + 1")
    string(APPEND body "    {${y0}, ${y1}, {${coefficients}}},\n")
  endforeach()
  if(rows EQUAL 0)
    refuse("${INPUT}" "no segments")
  endif()
  set(out "// Generated by ${TOOL_NAME} from ${input_name}; do not edit.\n")
  string(APPEND out "//\n${header}\n")
  string(APPEND out "#include \"astro/delta_t_tables.h\"\n\nnamespace timescale {\n\n")
  string(APPEND out "namespace {\n\nconstexpr TDeltaTSegment Segments[] = {\n${body}};\n\n}  // namespace\n\n")
  string(APPEND out "extern const std::span<const TDeltaTSegment> DeltaTSegments(Segments);\n\n")
  string(APPEND out "}  // namespace timescale\n")
  write_output("${out}")
endfunction()

# ---------------------------------------------------------------------------------
# The constellations and their boundaries
# ---------------------------------------------------------------------------------

# The published counts: 88 constellations, 357 rows of boundaries.
set(CONSTELLATION_COUNT 88)
set(CONSTELLATION_BOUND_ROWS 357)

function(generate_constellations)
  if(NOT DEFINED INPUT_B)
    message(FATAL_ERROR "generate_tables: TABLES=constellations needs INPUT (the boundaries) and INPUT_B (the names)")
  endif()
  table_lines("${INPUT_B}" names_header name_lines name_numbers)
  set(abbreviations "")
  set(names_body "")
  foreach(line number IN ZIP_LISTS name_lines name_numbers)
    restore_text("${line}" shown)
    if(NOT shown MATCHES "^([A-Z][A-Za-z][A-Za-z]) ([^\"\\]+)$")
      refuse("${INPUT_B}" "line ${number} is not a constellation (abbreviation, Latin name): \"${shown}\"")
    endif()
    set(abbreviation "${CMAKE_MATCH_1}")
    set(latin "${CMAKE_MATCH_2}")
    list(FIND abbreviations "${abbreviation}" known)
    if(NOT known EQUAL -1)
      refuse("${INPUT_B}" "line ${number}: ${abbreviation} given twice")
    endif()
    list(LENGTH abbreviations index)
    list(APPEND abbreviations "${abbreviation}")
    string(APPEND names_body "    {\"${abbreviation}\", \"${latin}\"},  // ${index}\n")
  endforeach()
  list(LENGTH abbreviations count)
  if(NOT count EQUAL CONSTELLATION_COUNT)
    refuse("${INPUT_B}" "${count} constellations, the IAU's ${CONSTELLATION_COUNT}")
  endif()

  table_lines("${INPUT}" bounds_header bound_lines bound_numbers)
  set(num "([0-9]+\\.[0-9]+)")
  set(regex "^ *${num} +${num} +(-?[0-9]+\\.[0-9]+) +([A-Z][A-Za-z][A-Za-z])$")
  set(bounds_body "")
  set(rows 0)
  foreach(line number IN ZIP_LISTS bound_lines bound_numbers)
    if(NOT line MATCHES "${regex}")
      restore_text("${line}" shown)
      refuse("${INPUT}" "line ${number} is not a boundary (RA_lower RA_upper Dec_lower ABBREVIATION): \"${shown}\"")
    endif()
    set(lower "${CMAKE_MATCH_1}")
    set(upper "${CMAKE_MATCH_2}")
    set(dec "${CMAKE_MATCH_3}")
    set(abbreviation "${CMAKE_MATCH_4}")
    list(FIND abbreviations "${abbreviation}" index)
    if(index EQUAL -1)
      refuse("${INPUT}" "line ${number}: ${abbreviation} is none of the constellations of ${INPUT_B}")
    endif()
    # The hours of right ascension within 0..24, the lower below the upper; the
    # declination within -90..90 (as decimal text, compared without arithmetic on it).
    # Each whole part is matched in an if() of its own: if() evaluates a parenthesised
    # group before the MATCHES beside it, which would compare the CMAKE_MATCH_1 of an
    # earlier match.
    if(lower MATCHES "^0*([0-9]+)\\." AND CMAKE_MATCH_1 GREATER 24)
      refuse("${INPUT}" "line ${number}: right ascension ${lower} h past 24 h")
    endif()
    string(REGEX MATCH "^0*([0-9]+)\\." whole "${upper}")
    set(whole "${CMAKE_MATCH_1}")
    if(whole GREATER 24 OR (whole EQUAL 24 AND NOT upper MATCHES "^0*24\\.0+$"))
      refuse("${INPUT}" "line ${number}: right ascension ${upper} h past 24 h")
    endif()
    string(REGEX MATCH "^-?0*([0-9]+)\\." whole "${dec}")
    set(whole "${CMAKE_MATCH_1}")
    if(whole GREATER 90 OR (whole EQUAL 90 AND NOT dec MATCHES "^-?0*90\\.0+$"))
      refuse("${INPUT}" "line ${number}: declination ${dec} deg outside -90..90")
    endif()
    math(EXPR rows "${rows} + 1")
    string(APPEND bounds_body "    {${lower}L, ${upper}L, ${dec}L, ${index}},  // ${abbreviation}\n")
  endforeach()
  if(NOT rows EQUAL CONSTELLATION_BOUND_ROWS)
    refuse("${INPUT}" "${rows} rows, the published table ${CONSTELLATION_BOUND_ROWS}")
  endif()

  get_filename_component(bounds_name "${INPUT}" NAME)
  get_filename_component(names_name "${INPUT_B}" NAME)
  set(out "// Generated by ${TOOL_NAME} from ${bounds_name} and ${names_name}; do not edit.\n")
  string(APPEND out "//\n${bounds_header}//\n${names_header}\n")
  string(APPEND out "#include \"astro/constellation_tables.h\"\n\nnamespace zodiac {\n\nnamespace {\n\n")
  string(APPEND out "constexpr TConstellationLatin Names[] = {\n${names_body}};\n\n")
  string(APPEND out "// Right ascension in hours, declination in degrees, B1875.0; the constellation's index in Names.\n")
  string(APPEND out "constexpr TConstellationBound Bounds[] = {\n${bounds_body}};\n\n}  // namespace\n\n")
  string(APPEND out "extern const std::span<const TConstellationLatin> ConstellationLatinNames(Names);\n")
  string(APPEND out "extern const std::span<const TConstellationBound> ConstellationBounds(Bounds);\n\n")
  string(APPEND out "}  // namespace zodiac\n")
  write_output("${out}")
endfunction()

if(NOT DEFINED INPUT OR NOT DEFINED OUTPUT)
  message(FATAL_ERROR "generate_tables: give -DTABLES=vsop87d|moon|delta_t|constellations -DINPUT=... [-DINPUT_B=...] -DOUTPUT=... before -P")
endif()
if(TABLES STREQUAL "vsop87d")
  generate_vsop87d()
elseif(TABLES STREQUAL "moon")
  generate_moon()
elseif(TABLES STREQUAL "delta_t")
  generate_delta_t()
elseif(TABLES STREQUAL "constellations")
  generate_constellations()
else()
  message(FATAL_ERROR "generate_tables: unknown TABLES \"${TABLES}\" (vsop87d, moon, delta_t or constellations)")
endif()
