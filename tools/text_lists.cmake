# Reading text files into CMake lists for the table generators (generate_tables.cmake,
# generate_places.cmake). Semicolons and brackets, which CMake lists treat specially,
# are replaced by placeholders while the text is a list; restore_text undoes that. The
# generator that includes this file defines refuse(FILE REASON), which stops it.

# read_text(FILE OUT_TEXT): the text of FILE with the placeholders, lines ended by "\n".
function(read_text file out)
  if(NOT EXISTS "${file}")
    refuse("${file}" "no such file")
  endif()
  file(READ "${file}" text)
  string(REPLACE ";" "@SEMICOLON@" text "${text}")
  string(REPLACE "[" "@LBRACKET@" text "${text}")
  string(REPLACE "]" "@RBRACKET@" text "${text}")
  string(REPLACE "\r\n" "\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# read_lines(FILE OUT_LINES): the lines of FILE as a CMake list, one element per line
# (empty lines kept, so that positions are line numbers).
function(read_lines file out)
  read_text("${file}" text)
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# restore_text(TEXT OUT): TEXT with its semicolons and brackets back.
function(restore_text text out)
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  string(REPLACE "@LBRACKET@" "[" text "${text}")
  string(REPLACE "@RBRACKET@" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
