// A picture offered as a file: the saved picture of the area, the series' plot.

/** Offers the canvas as a PNG download under this name. */
export function downloadPng(canvas, fileName) {
  canvas.toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = fileName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }, 'image/png');
}
