# Compiles the Windows resource script with a real resource compiler and reads the version record
# back out of the compiled resources, so a slip in the script (a mangled Japanese name, a wrong
# version number, a lost icon) shows here rather than on a Windows machine.
#   cmake -DRC=<llvm-rc> -DSCRIPT=<tamapick.rc> -DOUTPUT=<tamapick.res> -DVERSION=<the build's version>
#     -P this file

# "--" ends the options: llvm-rc takes Windows-style "/X" switches, so an absolute Unix path such
# as /check/... would otherwise be read as the /C (code page) switch and the script lost.
execute_process(COMMAND ${RC} /FO ${OUTPUT} -- ${SCRIPT}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the resource compiler rejected ${SCRIPT}:\n${output}")
endif()
file(READ ${OUTPUT} resources HEX)

# ASCII text as the UTF-16LE bytes, in lower-case hex as file(READ ... HEX) gives them.
function(utf16 text out)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

function(expect description pattern)
  if(NOT resources MATCHES "${pattern}")
    message(SEND_ERROR "missing from the compiled resources: ${description}")
  else()
    message(STATUS "found: ${description}")
  endif()
endfunction()

# A string entry: the key, its terminating NUL, padding to a 32-bit boundary, the value, its NUL.
function(expect_string key value_hex shown)
  utf16("${key}" key_hex)
  expect("${key} = ${shown}" "${key_hex}0000(0000)?${value_hex}0000")
endfunction()

set(hoshidama "7b30573060307e30")  # ほしだま
set(kumagumi "4f307e30447d")       # くま組

# The version the build gives the program, in the record's two forms: four 16-bit numbers, and the
# text with the minor number in two digits and the build number in four (1.02.0045 for 1.2.3.45).
if(NOT VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "the build's version has four numbers, not \"${VERSION}\"")
endif()
set(major ${CMAKE_MATCH_1})
set(minor ${CMAKE_MATCH_2})
set(patch ${CMAKE_MATCH_3})
set(build ${CMAKE_MATCH_4})
function(zero_padded out number digits)
  string(LENGTH "${number}" length)
  while(length LESS digits)
    string(PREPEND number "0")
    math(EXPR length "${length} + 1")
  endwhile()
  set(${out} "${number}" PARENT_SCOPE)
endfunction()
# A 16-bit number as its two bytes in hex, low byte first.
function(word_hex out number)
  math(EXPR low "${number} % 256 + 256" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR high "${number} / 256 + 256" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${low}" 3 2 low)
  string(SUBSTRING "${high}" 3 2 high)
  string(TOLOWER "${low}${high}" hex)
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()
zero_padded(minor_text ${minor} 2)
zero_padded(build_text ${build} 4)
set(version_text "${major}.${minor_text}.${build_text}")
foreach(part major minor patch build)
  word_hex(${part}_hex ${${part}})
endforeach()

# The fixed part: signature FEEF04BD, structure version 1.0, then file and product version as two
# pairs of 32-bit words (major.minor, patch.build), each word's low half first.
set(version_words "${minor_hex}${major_hex}${build_hex}${patch_hex}")
expect("file and product version ${VERSION}" "bd04effe00000100${version_words}${version_words}3f000000")
# The version resource (type 16, id 1) is tagged Japanese, 0411.
expect("version resource in language 0411" "ffff1000ffff0100000000003000110400000000")
utf16("041104B0" block)
expect("string block 041104B0 (Japanese, Unicode)" "${block}")

utf16("${version_text}" version_text_hex)
utf16("tamapick" internal_name)
utf16("tamapick.exe" file_name)
utf16("Copyright (C) 2003 " copyright)
expect_string("CompanyName" "${kumagumi}" "the bear team")
expect_string("FileVersion" "${version_text_hex}" "${version_text}")
expect_string("InternalName" "${internal_name}" "tamapick")
expect_string("LegalCopyright" "${copyright}${kumagumi}" "Copyright (C) 2003 ...")
expect_string("OriginalFilename" "${file_name}" "tamapick.exe")
expect_string("ProductName" "${hoshidama}" "hoshidama")
expect_string("ProductVersion" "${version_text_hex}" "${version_text}")
# Those seven and nothing else: none of the other standard keys may creep in.
foreach(key FileDescription Comments LegalTrademarks PrivateBuild SpecialBuild)
  utf16("${key}" key_hex)
  if(resources MATCHES "${key_hex}0000")
    message(SEND_ERROR "the version record carries an extra entry: ${key}")
  endif()
endforeach()
utf16("Translation" translation)
expect("Translation 0x411, 1200" "${translation}0000(0000)?1104b004")

# The icon group (type 14, id 1) lists five images; the 256 px one is stored as PNG.
expect("icon group 1" "ffff0e00ffff0100")
expect("icon group of five images" "0000010005001010000001002000")
expect("the 256 px icon image as PNG" "89504e470d0a1a0a")
