# Writes a C++ source that holds the bytes of Respack's English resource files, so that they are part of
# the library. Run as: cmake -DOUT=<file.cpp> -DSTRINGS=<Strings.txt> -DXRC=<Respack.xrc> -P Embed.cmake
function(embed symbol file out)
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # Long lines are fine for the compiler but not for a reader who opens the file.
    string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
    set(${out} "extern const unsigned char ${symbol}[] = {\n    ${bytes}\n};\nextern const std::size_t ${symbol}Size = sizeof ${symbol};\n" PARENT_SCOPE)
endfunction()

embed(kEnglishStrings ${STRINGS} strings)
embed(kEnglishXrc ${XRC} xrc)
file(WRITE ${OUT}.tmp "// Generated from Respack/Resources by Embed.cmake.\n#include \"Respack/EnglishData.h\"\n\nnamespace respack {\n\n${strings}\n${xrc}\n} // namespace respack\n")
file(RENAME ${OUT}.tmp ${OUT})
