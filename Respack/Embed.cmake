# Writes a C++ source that holds the bytes of Respack's English resource files, so that they are part of
# the library. Run as: cmake -DOUT=<file.cpp> -DSTRINGS=<Strings.txt> -DXRC=<a.xrc|b.xrc|...> -P Embed.cmake
function(embed symbol file out)
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    set(${out} "extern const unsigned char ${symbol}[] = {\n    ${bytes}\n};\n" PARENT_SCOPE)
endfunction()

embed(kEnglishStrings ${STRINGS} body)
string(APPEND body "extern const std::size_t kEnglishStringsSize = sizeof kEnglishStrings;\n\n")

string(REPLACE "|" ";" xrcFiles "${XRC}")
set(table "")
set(n 0)
foreach(file IN LISTS xrcFiles)
    embed(kXrc${n} ${file} part)
    string(APPEND body "${part}")
    get_filename_component(name ${file} NAME)
    string(APPEND table "    {\"${name}\", kXrc${n}, sizeof kXrc${n}},\n")
    math(EXPR n "${n} + 1")
endforeach()
string(APPEND body "\nextern const EmbeddedFile kEnglishXrc[] = {\n${table}};\n")
string(APPEND body "extern const std::size_t kEnglishXrcCount = ${n};\n")

file(WRITE ${OUT}.tmp "// Generated from Respack/Resources by Embed.cmake.\n#include \"Respack/EnglishData.h\"\n\nnamespace respack {\n\n${body}\n} // namespace respack\n")
file(RENAME ${OUT}.tmp ${OUT})
