<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>brivo::About</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>No web browser could be started. The page is at %1</source>
        <translation>无法启动网页浏览器。该网页的地址是 %1</translation>
    </message>
</context>
<context>
    <name>brivo::Attributes</name>
    <message>
        <source>Changes the canvas size: the picture is cropped or padded with white, not scaled.</source>
        <translation>更改画布大小：图画被裁剪或以白色填补，不会缩放。</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度：</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>File name:      Untitled</source>
        <translation>文件名：      无标题</translation>
    </message>
    <message>
        <source>Not avalible</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>File name:      </source>
        <translation>文件名：      </translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> 字节</translation>
    </message>
    <message>
        <source>%1 Please enter an integer.</source>
        <translation>%1请输入一个整数。</translation>
    </message>
    <message>
        <source>Size on disk:  </source>
        <translation>磁盘上的大小：  </translation>
    </message>
</context>
<context>
    <name>brivo::Canvas</name>
    <message>
        <source>Not enough memory to draw; the picture is unchanged</source>
        <translation>内存不足，无法绘制；图片未被更改</translation>
    </message>
    <message>
        <source>Not enough memory to undo; the picture is unchanged</source>
        <translation>内存不足，无法撤销；图片未被更改</translation>
    </message>
    <message>
        <source>Not enough memory to redo; the picture is unchanged</source>
        <translation>内存不足，无法重做；图片未被更改</translation>
    </message>
    <message>
        <source>Not enough memory to zoom; the picture is unchanged</source>
        <translation>内存不足，无法缩放；图片未被更改</translation>
    </message>
    <message>
        <source>Not enough memory to paste; the picture is unchanged</source>
        <translation>内存不足，无法粘贴；图片未被更改</translation>
    </message>
    <message>
        <source>Not enough memory to do %1; the picture is unchanged</source>
        <translation>内存不足，无法执行“%1”；图片未被更改</translation>
    </message>
    <message>
        <source>Not enough memory to carry out the command; the picture is unchanged</source>
        <translation>内存不足，无法执行该命令；图片未被更改</translation>
    </message>
    <message>
        <source>there is no picture header</source>
        <translation>缺少图画的信息头</translation>
    </message>
    <message>
        <source>there is not enough memory for the picture</source>
        <translation>内存不足，无法容纳这幅图画</translation>
    </message>
    <message>
        <source>there is not enough memory for a picture of %1 × %2 pixels</source>
        <translation>内存不足，无法容纳 %1 × %2 像素的图画</translation>
    </message>
    <message>
        <source>Cannot make a new picture of %1 × %2 pixels: %3.</source>
        <translation>无法新建 %1 × %2 像素的图画：%3。</translation>
    </message>
    <message>
        <source>Cannot change the picture to %1 × %2 pixels: %3; the picture is unchanged.</source>
        <translation>无法将图画改为 %1 × %2 像素：%3；图片未被更改。</translation>
    </message>
    <message>
        <source>there is no picture yet</source>
        <translation>还没有图画</translation>
    </message>
    <message>
        <source>the width and the height must be at least 1 pixel</source>
        <translation>宽度和高度都必须至少为 1 像素</translation>
    </message>
    <message>
        <source>the picture is in full colour</source>
        <translation>图画已是全彩色</translation>
    </message>
    <message>
        <source>Cannot convert the picture to full colour: %1.</source>
        <translation>无法将图画转换为全彩色：%1。</translation>
    </message>
</context>
<context>
    <name>brivo::Colors</name>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Spectrum</source>
        <translation>色谱</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>调色板</translation>
    </message>
    <message>
        <source>Current Color</source>
        <translation>当前颜色</translation>
    </message>
    <message>
        <source>Second colour</source>
        <translation>第二颜色</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰色</translation>
    </message>
    <message>
        <source>Dark Red</source>
        <translation>深红色</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>橄榄色</translation>
    </message>
    <message>
        <source>Dark Green</source>
        <translation>深绿色</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>蓝绿色</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>藏青色</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>紫色</translation>
    </message>
    <message>
        <source>Sky Blue</source>
        <translation>天蓝色</translation>
    </message>
    <message>
        <source>Violet</source>
        <translation>紫罗兰色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>银色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>洋红色</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>粉红色</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>橙色</translation>
    </message>
    <message>
        <source>Custom Color</source>
        <translation>自定义颜色</translation>
    </message>
</context>
<context>
    <name>brivo::Document</name>
    <message>
        <source>Untitled</source>
        <translation>无标题</translation>
    </message>
</context>
<context>
    <name>brivo::Edits</name>
    <message>
        <source>Flip Horizontal</source>
        <translation>水平翻转</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>垂直翻转</translation>
    </message>
    <message>
        <source>Invert Colours</source>
        <translation>反色</translation>
    </message>
    <message>
        <source>Rotate 180°</source>
        <translation>旋转 180°</translation>
    </message>
    <message>
        <source>Rotate 90° Left</source>
        <translation>向左旋转 90°</translation>
    </message>
    <message>
        <source>Rotate 90° Right</source>
        <translation>向右旋转 90°</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <source>Airbrush</source>
        <translation>喷枪</translation>
    </message>
    <message>
        <source>Move Selection</source>
        <translation>移动选区</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>擦除</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>铅笔</translation>
    </message>
    <message>
        <source>Brush Stroke</source>
        <translation>画笔笔画</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Rounded Rectangle</source>
        <translation>圆角矩形</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>调整大小</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>撤销%1(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>重做%1(&amp;R)</translation>
    </message>
    <message>
        <source>Convert to Full Colour</source>
        <translation>转换为全彩色</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>Enlarge</source>
        <translation>放大图画</translation>
    </message>
</context>
<context>
    <name>brivo::MainFrame</name>
    <message>
        <source>%1 (Saving…)</source>
        <translation>%1（正在保存…）</translation>
    </message>
</context>
<context>
    <name>brivo::Files</name>
    <message>
        <source>%1 no longer exists.</source>
        <translation>%1 已不存在。</translation>
    </message>
    <message>
        <source>there is not enough memory to save it</source>
        <translation>内存不足，无法保存</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>它是一个文件夹</translation>
    </message>
    <message>
        <source>it is a named pipe</source>
        <translation>它是一个命名管道</translation>
    </message>
    <message>
        <source>it is a socket</source>
        <translation>它是一个套接字</translation>
    </message>
    <message>
        <source>it is a device</source>
        <translation>它是一个设备</translation>
    </message>
    <message>
        <source>cannot be read: it is larger than any picture Brivo holds</source>
        <translation>读取失败：文件超过 Brivo 能容纳的任何图画</translation>
    </message>
    <message>
        <source>cannot be read: there is not enough memory for it</source>
        <translation>读取失败：内存不足</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>读取失败：%1</translation>
    </message>
    <message>
        <source>cannot be written: %1</source>
        <translation>写入失败：%1</translation>
    </message>
    <message>
        <source>; the old content is kept in %1</source>
        <translation>；原来的内容保存在 %1</translation>
    </message>
    <message>
        <source>BMP File (BMP (*.BMP *.bmp)</source>
        <translation>BMP 文件 (BMP (*.BMP *.bmp)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>所有文件 (*.*)</translation>
    </message>
    <message>
        <source>; it </source>
        <extracomment>Between two notes on a damaged file: &quot;&lt;file&gt; is cut short: ...; it has ...&quot;.</extracomment>
        <translation>；</translation>
    </message>
    <message>
        <source>there is no picture to save</source>
        <translation>没有可保存的图画</translation>
    </message>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>无法打开 %1：%2。</translation>
    </message>
    <message>
        <source>%1 %2.</source>
        <extracomment>A file&apos;s name, then what is wrong with it: &quot;&lt;file&gt; is cut short: ...&quot;.</extracomment>
        <translation>%1 %2。</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.</source>
        <translation>无法保存 %1：%2。</translation>
    </message>
    <message>
        <source>File to save as</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>All pictures (%1)</source>
        <translation>所有图片 (%1)</translation>
    </message>
    <message>
        <extracomment>A question before a save: &quot;&lt;what is lost&gt;. Save all the same?&quot;</extracomment>
        <source>%1 Save all the same?</source>
        <translation>%1仍要保存吗？</translation>
    </message>
    <message>
        <source>A %1 file holds no alpha: the picture&apos;s transparency will be lost.</source>
        <translation>%1 文件不能保存透明度：图画的透明部分将会丢失。</translation>
    </message>
    <message>
        <source>A GIF file holds at most 256 colours: this picture has more, and each pixel will take the nearest of a fixed table of 256.</source>
        <translation>GIF 文件最多只能保存 256 种颜色：这幅图画的颜色更多，每个像素将取固定的 256 色表中最接近的颜色。</translation>
    </message>
    <message>
        <source>the format is not known</source>
        <translation>格式未知</translation>
    </message>
    <message>
        <source>Cannot save %1: its extension names no format Brivo saves; end the name in .bmp, .png, .jpg, .gif, .webp or .tif, or choose a format.</source>
        <translation>无法保存 %1：它的扩展名不是 Brivo 能保存的格式；请以 .bmp、.png、.jpg、.gif、.webp 或 .tif 结尾，或选择一种格式。</translation>
    </message>
</context>
<context>
    <name>brivo::Help</name>
    <message>
        <source>Cannot show the help: %1 is missing.</source>
        <translation>无法显示帮助：找不到 %1。</translation>
    </message>
    <message>
        <source>Cannot show the help: no program to view it could be started. The help is in %1.</source>
        <translation>无法显示帮助：没有能打开它的程序。帮助文件位于 %1。</translation>
    </message>
</context>
<context>
    <name>brivo::Pictures</name>
    <message>
        <source>the picture is too large: %1 × %2 pixels, where at most %3 pixels a side fit</source>
        <translation>图画太大：%1 × %2 像素，而每边最多 %3 像素</translation>
    </message>
    <message>
        <source>the picture needs %1 MiB of memory, and %2 MiB are free</source>
        <translation>图画需要 %1 MiB 内存，而可用的只有 %2 MiB</translation>
    </message>
    <message>
        <source>a depth of %1 bits per pixel is not supported</source>
        <translation>不支持每像素 %1 位的颜色深度</translation>
    </message>
    <message>
        <source>compressed pictures of this kind are not supported</source>
        <translation>不支持这种压缩方式的图画</translation>
    </message>
    <message>
        <source>the picture size is not valid</source>
        <translation>图画尺寸无效</translation>
    </message>
    <message>
        <source>the colour table is not valid</source>
        <translation>颜色表无效</translation>
    </message>
    <message>
        <source>the colour masks are missing</source>
        <translation>缺少颜色掩码</translation>
    </message>
    <message>
        <source>there is not enough memory for the picture</source>
        <translation>内存不足，无法容纳这幅图画</translation>
    </message>
    <message>
        <source>BMP files holding a JPEG picture are not supported</source>
        <translation>不支持内含 JPEG 图像的 BMP 文件</translation>
    </message>
    <message>
        <source>BMP files holding a PNG picture are not supported</source>
        <translation>不支持内含 PNG 图像的 BMP 文件</translation>
    </message>
    <message>
        <source>BMP files with alpha bit fields are not supported</source>
        <translation>不支持带 Alpha 位域的 BMP 文件</translation>
    </message>
    <message>
        <source>the picture is empty</source>
        <translation>图画是空的</translation>
    </message>
    <message>
        <source>the picture&apos;s width is negative</source>
        <translation>图画的宽度为负数</translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <translation>文件不完整</translation>
    </message>
    <message>
        <source>black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>white</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>in the first colour of its table</source>
        <translation>颜色表中的第一种颜色</translation>
    </message>
    <message>
        <source>%1 of %2 rows is missing and shown %3</source>
        <translation>%2 行中缺少 %1 行，以%3显示</translation>
    </message>
    <message>
        <source>%1 of %2 rows are missing and shown %3</source>
        <translation>%2 行中缺少 %1 行，以%3显示</translation>
    </message>
    <message>
        <source>has a colour profile that lies beyond the end of the file; it is left out</source>
        <translation>其颜色配置文件超出了文件末尾，已略去</translation>
    </message>
    <message>
        <source>it is not a BMP file</source>
        <translation>这不是 BMP 文件</translation>
    </message>
    <message>
        <source>a header of %1 bytes is not supported</source>
        <translation>不支持 %1 字节的信息头</translation>
    </message>
    <message>
        <source>has broken run-length data: %1</source>
        <translation>游程编码数据已损坏：%1</translation>
    </message>
    <message>
        <source>has run-length data that puts %1 pixel beyond the ends of rows; they are left out</source>
        <translation>游程编码数据将 %1 个像素放到了行尾之外，已略去</translation>
    </message>
    <message>
        <source>has run-length data that puts %1 pixels beyond the ends of rows; they are left out</source>
        <translation>游程编码数据将 %1 个像素放到了行尾之外，已略去</translation>
    </message>
    <message>
        <source>is cut short: %1</source>
        <translation>不完整：%1</translation>
    </message>
    <message>
        <source>has %1 pixel of colours beyond its table of %2; they are shown black</source>
        <translation>有 %1 个像素的颜色超出了其 %2 色的颜色表，以黑色显示</translation>
    </message>
    <message>
        <source>has %1 pixels of colours beyond its table of %2; they are shown black</source>
        <translation>有 %1 个像素的颜色超出了其 %2 色的颜色表，以黑色显示</translation>
    </message>
    <message>
        <source>its colour table is missing</source>
        <translation>它的颜色表缺失</translation>
    </message>
    <message>
        <source>its PNG data is damaged (%1)</source>
        <translation>它的 PNG 数据已损坏（%1）</translation>
    </message>
    <message>
        <source>is damaged after the picture: %1; the picture is shown whole</source>
        <translation>在图片之后已损坏：%1；图片完整显示</translation>
    </message>
    <message>
        <source>is damaged: %1; %2</source>
        <translation>已损坏：%1；%2</translation>
    </message>
    <message>
        <source>is damaged: %1; the picture came in seven passes and only %2 were read, so it is shown coarse or %3 in parts</source>
        <translation>已损坏：%1；图片分七遍存储，只读到 %2 遍，因此部分显示得较粗或显示为%3</translation>
    </message>
    <message>
        <source>This picture has 16 bits per channel; Brivo holds 8, so a save writes 8 bits per channel.</source>
        <translation>这张图片每个通道有 16 位；Brivo 只保留 8 位，因此保存时每个通道写入 8 位。</translation>
    </message>
    <message>
        <source>The transparency of this picture's colours is not kept: they are shown and saved opaque.</source>
        <translation>这张图片颜色的透明度不会保留：它们按不透明显示和保存。</translation>
    </message>
    <message>
        <source>transparent</source>
        <translation>透明</translation>
    </message>
    <message>
        <source>its GIF data is damaged</source>
        <translation>它的 GIF 数据已损坏</translation>
    </message>
    <message>
        <source>the file holds no picture</source>
        <translation>文件中没有图片</translation>
    </message>
    <message>
        <source>is damaged: %1; the frame's rows come interlaced and %2 of %3 are missing, shown %4</source>
        <translation>已损坏：%1；该帧的行是隔行存储的，%3 行中缺少 %2 行，显示为%4</translation>
    </message>
    <message>
        <source>has %1 pixels of colours beyond its table of %2; they are shown in its first colour</source>
        <translation>有 %1 个像素的颜色超出了它的 %2 色颜色表；它们以颜色表的第一种颜色显示</translation>
    </message>
    <message>
        <source>its %1 data is damaged</source>
        <translation>它的 %1 数据已损坏</translation>
    </message>
    <message>
        <source>%1 pictures cannot be read here: Qt's image plugin for them is missing (Debian package qt6-image-formats-plugins)</source>
        <translation>这里无法读取 %1 图片：缺少 Qt 的相应图像插件（Debian 软件包 qt6-image-formats-plugins）</translation>
    </message>
    <message>
        <source>its %1 data is damaged (%2)</source>
        <translation>它的 %1 数据已损坏（%2）</translation>
    </message>
    <message>
        <source>is cut short: the end of the picture is missing and shown grey</source>
        <translation>不完整：图片的末尾缺失，显示为灰色</translation>
    </message>
    <message>
        <source>it is not a picture Brivo can open (BMP, PNG, JPEG, GIF, WebP or TIFF)</source>
        <translation>它不是 Brivo 能打开的图片（BMP、PNG、JPEG、GIF、WebP 或 TIFF）</translation>
    </message>
    <message>
        <source>the PNG data could not be made (%1)</source>
        <translation>无法生成 PNG 数据（%1）</translation>
    </message>
    <message>
        <source>the GIF data could not be made</source>
        <translation>无法生成 GIF 数据</translation>
    </message>
    <message>
        <source>the %1 data could not be made (%2)</source>
        <translation>无法生成 %1 数据（%2）</translation>
    </message>
    <message>
        <source>the JPEG data could not be made (%1)</source>
        <translation>无法生成 JPEG 数据（%1）</translation>
    </message>
</context>
<context>
    <name>brivo::Prompts</name>
    <message>
        <source>Recover</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>丢弃</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>是否保存对 %1 的更改？</translation>
    </message>
    <message>
        <source>Confirm Save As</source>
        <translation>确认另存为</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
要替换它吗？</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>JPEG 质量</translation>
    </message>
    <message>
        <source>Quality (1 to 100; higher keeps more detail in a larger file):</source>
        <translation>质量（1 到 100；越高保留的细节越多，文件也越大）：</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>The image to paste (%1 × %2 pixels) is larger than the picture.
Enlarge the picture to hold it?</source>
        <translation>要粘贴的图像（%1 × %2 像素）比图画大。
要放大图画以容纳它吗？</translation>
    </message>
</context>
<context>
    <name>brivo::Recovery</name>
    <message>
        <source>it is not a recovery file</source>
        <translation>它不是恢复文件</translation>
    </message>
    <message>
        <source>it was written by another version of Brivo</source>
        <translation>它是由另一版本的 Brivo 写入的</translation>
    </message>
    <message>
        <source>it is damaged (a checksum is wrong)</source>
        <translation>它已损坏（校验和不符）</translation>
    </message>
    <message>
        <source>it is cut short</source>
        <translation>它不完整</translation>
    </message>
    <message>
        <source>its records are out of order</source>
        <translation>它的记录顺序有误</translation>
    </message>
    <message>
        <source>its picture header is damaged</source>
        <translation>它的图片头已损坏</translation>
    </message>
    <message>
        <source>its pixels are damaged</source>
        <translation>它的像素已损坏</translation>
    </message>
    <message>
        <source>its file name is damaged</source>
        <translation>它的文件名已损坏</translation>
    </message>
    <message>
        <source>Cannot recover the picture in %1: %2. The file is kept as %3.</source>
        <translation>无法恢复 %1 中的图片：%2。该文件已保留为 %3。</translation>
    </message>
    <message>
        <source>Brivo was closed without saving %1 (%2). Recover it?</source>
        <translation>Brivo 关闭时未保存 %1（%2）。要恢复它吗？</translation>
    </message>
    <message>
        <source>Cannot recover %1: %2.</source>
        <translation>无法恢复 %1：%2。</translation>
    </message>
</context>
<context>
    <name>brivo::StatusBar</name>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 像素</translation>
    </message>
    <message>
        <source>Zoom %1 %</source>
        <translation>缩放 %1%</translation>
    </message>
    <message>
        <source>%1, %2  R %3 G %4 B %5</source>
        <translation>%1, %2  红 %3 绿 %4 蓝 %5</translation>
    </message>
    <message>
        <source>%1-bit, %2 colours</source>
        <translation>%1 位，%2 色</translation>
    </message>
    <message>
        <source>%1-bit with alpha</source>
        <translation>%1 位，带透明度</translation>
    </message>
    <message>
        <source>%1-bit</source>
        <translation>%1 位</translation>
    </message>
    <message>
        <source>%1 × %2</source>
        <translation>%1 × %2</translation>
    </message>
</context>
<context>
    <name>brivo::Tools</name>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <source>Airbrush</source>
        <translation>喷枪</translation>
    </message>
    <message>
        <source>%1 options</source>
        <translation>%1选项</translation>
    </message>
    <message>
        <source>Rectangular selection</source>
        <translation>矩形选择</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Colour picker</source>
        <translation>取色器</translation>
    </message>
    <message>
        <source>Magnifier</source>
        <translation>放大镜</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>铅笔</translation>
    </message>
    <message>
        <source>Brush</source>
        <translation>画笔</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Rounded rectangle</source>
        <translation>圆角矩形</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>工具(&amp;T)</translation>
    </message>
</context>
<context>
    <name>brivo::Text</name>
    <message>
        <source>Text box</source>
        <translation>文本框</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Size in pixels</source>
        <translation>字号（像素）</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>下划线</translation>
    </message>
    <message>
        <source>Opaque background</source>
        <translation>不透明背景</translation>
    </message>
    <message>
        <source>Fills the text box with the other colour</source>
        <translation>用另一种颜色填满文本框</translation>
    </message>
</context>
<context>
    <name>brivo::Window</name>
    <message>
        <source>Brivo opens one picture at a time; drop a single file.</source>
        <translation>Brivo 一次只打开一张图片；请只拖放一个文件。</translation>
    </message>
</context>
<context>
    <name>brivo::CommandBar</name>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>brivo::Dialogs</name>
    <message>
        <source>About ...</source>
        <translation>关于...</translation>
    </message>
    <message>
        <source>Brivo</source>
        <translation>Brivo</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 Quorvel Ltd.</source>
        <translation>版权所有 (C) 2026 Quorvel 有限公司</translation>
    </message>
    <message>
        <source>www.example.com</source>
        <translation>www.example.com</translation>
    </message>
    <message>
        <source>Quorvel Ltd.</source>
        <translation>Quorvel 有限公司</translation>
    </message>
    <message>
        <source>V1_0_D025</source>
        <translation>V1_0_D025</translation>
    </message>
    <message>
        <source>Build:</source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>More Color</source>
        <translation>更多颜色</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
</context>
<context>
    <name>brivo::CommandLine</name>
    <message>
        <source>The file name is empty.</source>
        <translation>文件名为空。</translation>
    </message>
    <message>
        <source>Brivo, a raster paint program.</source>
        <translation>Brivo，一个位图绘画程序。</translation>
    </message>
    <message>
        <source>Displays help on the command line.</source>
        <translation>显示命令行帮助。</translation>
    </message>
    <message>
        <source>file</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>[file]</source>
        <translation>[文件]</translation>
    </message>
    <message>
        <source>A picture to open.</source>
        <translation>要打开的图片。</translation>
    </message>
    <message>
        <source>Brivo opens one picture at a time.</source>
        <translation>Brivo 一次只打开一张图片。</translation>
    </message>
    <message>
        <source>%1
%2
Try &apos;--help&apos; for more information.</source>
        <translation>%1
%2
使用“--help”查看更多信息。</translation>
    </message>
</context>
<context>
    <name>brivo::MoreColor</name>
    <message>
        <source>Hex</source>
        <translation>十六进制</translation>
    </message>
</context>
<context>
    <name>brivo::PaletteBar</name>
    <message>
        <source>Click to mix a colour of your own</source>
        <translation>单击此处调配自定义颜色</translation>
    </message>
</context>
<context>
    <name>brivo::Image</name>
    <message>
        <source>Cannot do %1: %2; the picture is unchanged.</source>
        <translation>无法执行“%1”：%2；图片未被更改。</translation>
    </message>
    <message>
        <source>Cannot scale to %1 × %2 pixels: %3; the picture is unchanged.</source>
        <translation>无法缩放到 %1 × %2 像素：%3；图片未被更改。</translation>
    </message>
</context>
<context>
    <name>brivo::Scale</name>
    <message>
        <source>&amp;Height:</source>
        <translation>高度(&amp;H)：</translation>
    </message>
    <message>
        <source>&amp;Keep proportions</source>
        <translation>保持比例(&amp;K)</translation>
    </message>
    <message>
        <source>&amp;Nearest neighbour</source>
        <translation>最近邻(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Smooth</source>
        <translation>平滑(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Units:</source>
        <translation>单位(&amp;U)：</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>宽度(&amp;W)：</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Scales the selection, or the whole picture when nothing is selected.</source>
        <translation>缩放选定区域；未选定时缩放整幅图画。</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>百分比</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>像素</translation>
    </message>
</context>
<context>
    <name>brivo::Clipboard</name>
    <message>
        <source>Cannot copy the selection: %1; the picture is unchanged.</source>
        <translation>无法复制选定区域：%1；图片未被更改。</translation>
    </message>
    <message>
        <source>Cannot crop the picture to the selection: %1; the picture is unchanged.</source>
        <translation>无法将图画裁剪到选定区域：%1；图片未被更改。</translation>
    </message>
    <message>
        <source>The clipboard holds no image that can be pasted.</source>
        <translation>剪贴板上没有可以粘贴的图像。</translation>
    </message>
    <message>
        <source>Cannot enlarge the picture to %1 × %2 pixels: %3; the picture is unchanged.</source>
        <translation>无法将图画放大到 %1 × %2 像素：%3；图片未被更改。</translation>
    </message>
</context>
</TS>
