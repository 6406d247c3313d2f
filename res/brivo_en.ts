<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>brivo::Menus</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新建(&amp;N)&#x9;Ctrl+N</source>
        <translation>&amp;New&#x9;Ctrl+N</translation>
    </message>
    <message>
        <source>打开(&amp;O)...&#x9;Ctrl+O</source>
        <translation>&amp;Open...&#x9;Ctrl+O</translation>
    </message>
    <message>
        <source>保存(&amp;S)&#x9;Ctrl+S</source>
        <translation>&amp;Save&#x9;Ctrl+S</translation>
    </message>
    <message>
        <source>另存为(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>最近文件(&amp;R)</source>
        <translation>&amp;Recent File</translation>
    </message>
    <message>
        <source>关闭(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>撤销(&amp;U)&#x9;Ctrl+Z</source>
        <translation>&amp;Undo&#x9;Ctrl+Z</translation>
    </message>
    <message>
        <source>重做(&amp;R)&#x9;Ctrl+Y</source>
        <translation>&amp;Redo&#x9;Ctrl+Y</translation>
    </message>
    <message>
        <source>剪切(&amp;T)&#x9;Ctrl+X</source>
        <translation>Cu&amp;t&#x9;Ctrl+X</translation>
    </message>
    <message>
        <source>复制(&amp;C)&#x9;Ctrl+C</source>
        <translation>&amp;Copy&#x9;Ctrl+C</translation>
    </message>
    <message>
        <source>粘贴(&amp;P)&#x9;Ctrl+V</source>
        <translation>&amp;Paste&#x9;Ctrl+V</translation>
    </message>
    <message>
        <source>图像(&amp;I)</source>
        <translation>&amp;Image</translation>
    </message>
    <message>
        <source>水平翻转(&amp;H)&#x9;Ctrl+Shift+H</source>
        <translation>Flip &amp;Horizontal&#x9;Ctrl+Shift+H</translation>
    </message>
    <message>
        <source>垂直翻转(&amp;V)&#x9;Ctrl+Shift+V</source>
        <translation>Flip &amp;Vertical&#x9;Ctrl+Shift+V</translation>
    </message>
    <message>
        <source>向右旋转 90°(&amp;R)&#x9;Ctrl+Shift+R</source>
        <translation>Rotate 90 Degrees &amp;Right&#x9;Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>向左旋转 90°(&amp;L)&#x9;Ctrl+Shift+L</source>
        <translation>Rotate 90 Degrees &amp;Left&#x9;Ctrl+Shift+L</translation>
    </message>
    <message>
        <source>旋转 180°(&amp;T)&#x9;Ctrl+Shift+U</source>
        <translation>R&amp;otate 180 Degrees&#x9;Ctrl+Shift+U</translation>
    </message>
    <message>
        <source>反色(&amp;I)&#x9;Ctrl+Shift+I</source>
        <translation>&amp;Invert Colours&#x9;Ctrl+Shift+I</translation>
    </message>
    <message>
        <source>缩放(&amp;S)...&#x9;Ctrl+Shift+E</source>
        <translation>&amp;Scale...&#x9;Ctrl+Shift+E</translation>
    </message>
    <message>
        <source>查看(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>放大(&amp;I)&#x9;Ctrl++</source>
        <translation>Zoom &amp;In&#x9;Ctrl++</translation>
    </message>
    <message>
        <source>缩小(&amp;O)&#x9;Ctrl+-</source>
        <translation>Zoom &amp;Out&#x9;Ctrl+-</translation>
    </message>
    <message>
        <source>适合窗口(&amp;F)&#x9;Ctrl+0</source>
        <translation>&amp;Fit to Window&#x9;Ctrl+0</translation>
    </message>
    <message>
        <source>实际大小(&amp;A)&#x9;Ctrl+1</source>
        <translation>&amp;Actual Size&#x9;Ctrl+1</translation>
    </message>
    <message>
        <source>网格(&amp;G)&#x9;Ctrl+G</source>
        <translation>&amp;Grid&#x9;Ctrl+G</translation>
    </message>
    <message>
        <source>设置(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>属性(&amp;A)...</source>
        <translation>&amp;Attributes...</translation>
    </message>
    <message>
        <source>编辑颜色(&amp;C)...&#x9;Ctrl+E</source>
        <translation>Edit &amp;Colors...&#x9;Ctrl+E</translation>
    </message>
    <message>
        <source>笔压(&amp;P)&#x9;Ctrl+Shift+P</source>
        <translation>&amp;Pen Pressure&#x9;Ctrl+Shift+P</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>帮助主题(&amp;H)&#x9;F1</source>
        <translation>&amp;Help Topics&#x9;F1</translation>
    </message>
    <message>
        <source>&amp;Brivo...</source>
        <translation>&amp;About Brivo...</translation>
    </message>
    <message>
        <source>转换为全彩色(&amp;F)&#x9;Ctrl+U</source>
        <translation>Convert to &amp;Full Colour&#x9;Ctrl+U</translation>
    </message>
    <message>
        <source>删除(&amp;D)&#x9;Del</source>
        <translation>&amp;Delete&#x9;Del</translation>
    </message>
    <message>
        <source>全选(&amp;A)&#x9;Ctrl+A</source>
        <translation>Select &amp;All&#x9;Ctrl+A</translation>
    </message>
    <message>
        <source>裁剪到选定区域(&amp;O)&#x9;Ctrl+Shift+X</source>
        <translation>Cr&amp;op to Selection&#x9;Ctrl+Shift+X</translation>
    </message>
</context>
</TS>
