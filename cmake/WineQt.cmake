# Runs the window's Windows programs under Wine straight from the build folder, with the Qt they
# were built with: its DLLs from its bin folder, its plugins and Debian's Chinese texts of Qt
# through a qt.conf beside the programs, and for the offscreen platform, which on Windows reads
# its fonts from one folder, a folder of the fonts the tests draw with. Wine hands a program no
# QT_ variable of the Linux environment; it hands WINEQT_X on as QT_X.
#
# parvenel_run_under_wine_with_qt(TARGET...): for the targets, whose programs all lie in the
# current binary folder, when CTest runs them.

set(PARVENEL_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH
  "The folder of Qt's translations to ship and test with (qtbase_zh_CN.qm)")

# The Windows form of a Linux path under Wine, whose drive Z: is the Linux root.
function(parvenel_wine_path out path)
  string(REPLACE "/" "\\" path "${path}")
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

function(parvenel_run_under_wine_with_qt)
  set(folder ${CMAKE_CURRENT_BINARY_DIR})
  # With forward slashes: qt.conf is read as an INI file, where a backslash escapes what follows.
  file(WRITE ${folder}/qt.conf
    "[Paths]\nPrefix = Z:${QT6_INSTALL_PREFIX}\nTranslations = Z:${PARVENEL_QT_TRANSLATIONS}\n")

  set(fonts ${folder}/fonts)
  file(MAKE_DIRECTORY ${fonts})
  foreach(font
      /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
      /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
      /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
      /usr/share/wine/fonts/tahoma.ttf
      /usr/share/wine/fonts/tahomabd.ttf)
    get_filename_component(name ${font} NAME)
    if(EXISTS ${font} AND NOT EXISTS ${fonts}/${name})
      file(CREATE_LINK ${font} ${fonts}/${name} SYMBOLIC)
    endif()
  endforeach()

  parvenel_wine_path(bin "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
  parvenel_wine_path(font_folder "${fonts}")
  set_target_properties(${ARGN} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;WINEPATH=${bin};WINEQT_QPA_FONTDIR=${font_folder};${PARVENEL_WINE}")
endfunction()
