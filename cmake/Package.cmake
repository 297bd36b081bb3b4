# The Debian package that `cpack -G DEB` makes from the install rules (scripts/package).
set(CPACK_PACKAGE_NAME parvenel)
set(CPACK_PACKAGE_VENDOR "Parvenel Team")
set(CPACK_PACKAGE_CONTACT "Parvenel Team <team@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "split files into pieces, join them and compute MD5 checksums")
set(CPACK_PACKAGE_DESCRIPTION
  "TessavoParvenel is a small desktop utility that splits a file losslessly into
numbered pieces, by piece size or by number of pieces, joins pieces back into
one file in a chosen order, and computes the MD5 checksum of a file or of a
line of text. Its texts are Chinese.
The package also holds parvenel-cli, which does the same from a terminal or a
script.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://example.org/parvenel")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Dependencies on the libraries the two programs link, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a font for Chinese the window's texts show as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei")
include(CPack)
